// Lamps follow their state: lit (emissive, lit colour) or dark (the lens colour), each
// colour a tint over one shared white material.
#include "engine/render/lamp_switch.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_fixture.h"

namespace {

using engine::Color;
using engine::LampSwitch;
using spoton_test::RenderWorld;

// Checks how a LampSwitch drives the MeshRenderer on its own object: it asks its state callback
// and sets the renderer's glow, tint, material and, if asked, its enabled flag. Lamp() builds such
// an object in the fixture's world, and the tests flip braking, run a frame with Tick and read the
// renderer back.
struct Lamps : ::testing::Test {
    RenderWorld w;
    bool braking = false;
    const Color red{1.0f, 0.08f, 0.05f, 1};
    const Color darkRed{0.42f, 0.05f, 0.05f, 1};

    engine::MeshRenderer& Lamp(const char* name, bool hide = false) {
        // Filled while inactive, as a vehicle template fills its lamps before they go live.
        auto& r = w.Add(name, spoton_test::SharedBox(0.1f), nullptr);
        r.gameObject().SetActive(false);
        auto& lamp = r.gameObject().AddComponent<LampSwitch>();
        // Reads the fixture's flag at call time, so one change to braking reaches the lamps built
        // here at their next update.
        lamp.state = [this] { return braking; };
        lamp.color = red;
        lamp.offColor = darkRed;
        lamp.hideWhenOff = hide;
        r.gameObject().SetActive(true);
        return r;
    }
};

TEST_F(Lamps, SwitchWithTheirStateEveryFrame) {
    auto& r = Lamp("BrakeLightL");
    EXPECT_FALSE(r.emissive) << "set at once when enabled";
    EXPECT_EQ(r.tint, darkRed);
    // Lamp() passed no material, so the shared white one was put there by the switch.
    EXPECT_EQ(r.material->mainColor(), engine::Color::White());
    braking = true;
    w.engine.Tick();
    EXPECT_TRUE(r.emissive);
    EXPECT_EQ(r.tint, red);
    EXPECT_TRUE(r.gameObject().GetComponent<LampSwitch>()->lit());
    braking = false;
    w.engine.Tick();
    EXPECT_FALSE(r.emissive);
    EXPECT_EQ(r.tint, darkRed);
    EXPECT_FALSE(r.castShadows) << "lamps never darken the ground";
}

TEST_F(Lamps, ShareOneMaterialLitOrDarkWhateverTheirColours) {
    auto& left = Lamp("BrakeLightL");
    auto& right = Lamp("BrakeLightR");
    auto& indicator = Lamp("IndicatorL");
    // Its own state keeps this lamp dark while the other two light up, so the material is compared
    // across lit and dark lamps.
    indicator.gameObject().GetComponent<LampSwitch>()->state = [] { return false; };
    indicator.gameObject().GetComponent<LampSwitch>()->offColor = {0.6f, 0.38f, 0.1f, 1};
    braking = true;
    w.engine.Tick();
    EXPECT_EQ(left.material, right.material) << "so they batch into one draw";
    EXPECT_EQ(indicator.material, left.material) << "a dark lamp of another colour too";
    EXPECT_EQ(left.material, LampSwitch::MaterialFor(w.engine, engine::Color::White()));
    EXPECT_EQ(indicator.tint, engine::Color(0.6f, 0.38f, 0.1f, 1));
}

TEST_F(Lamps, CanHideWhileDark) {
    auto& r = Lamp("Indicator", true);
    EXPECT_FALSE(r.enabled());
    // Hiding disables the renderer but leaves the object active, so the switch still runs and can
    // show the lamp again.
    braking = true;
    w.engine.Tick();
    EXPECT_TRUE(r.enabled());
}

TEST_F(Lamps, WithoutAStateStayDark) {
    auto& r = w.Add("Lamp", spoton_test::SharedBox(0.1f), nullptr);
    // Added to an active object with state unset, so the frame must pass with no callback to ask.
    r.gameObject().AddComponent<LampSwitch>();
    w.engine.Tick();
    EXPECT_FALSE(r.emissive);
}

}  // namespace
