/*
 * Checks which UI object lies under a point, which button receives the click, and the draw order
 * that decides it. A hit test picks the topmost visible target, then looks from it up through its
 * parents for an enabled button. The target blocks whatever is beneath it even when no button
 * takes the click. Most tests use a small menu whose buttons log their names, so the object hit,
 * the button found and the listener run can be compared separately.
 */
#include "engine/ui/ui_hit_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_order.h"
#include "engine/ui/ui_rect.h"

namespace {

using engine::Vec2;

// A menu screen: a full-screen "Backdrop" button (tapping outside a dialog closes it)
// and a 300x120 "Play" button in the middle, created after it and so drawn over it.
struct Menu {
    // The engine, scene and log must come before the two buttons at the end, whose initializers
    // call helpers that use them. Those buttons must also keep their order, since creation order
    // puts "Play" on top.
    engine::Engine e;
    engine::Scene& scene = e.scenes().active();
    std::vector<std::string> clicked;

    // The rectangle fills its parent, or the screen for a root, and the image makes it something a
    // point can hit. A new root panel therefore covers the whole menu.
    engine::GameObject& Panel(const std::string& name, engine::GameObject* parent = nullptr) {
        auto& obj = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        obj.AddComponent<engine::UiRect>().Stretch();
        obj.AddComponent<engine::Image>();
        return obj;
    }
    // The name is copied into the listener so that logging does not depend on the object, which a
    // test may destroy. The log is reached through `this`, so a menu must stay where it was built.
    engine::GameObject& Clickable(engine::GameObject& obj) {
        obj.AddComponent<engine::Button>().AddWiredListener(
            [this, name = obj.name()] { clicked.push_back(name); });
        return obj;
    }

    engine::GameObject& backdrop = Clickable(Panel("Backdrop"));
    // The explicit return type keeps this a reference; a deduced one would be a copy of the
    // object. The anchor then shrinks the stretched panel to a fixed size: 300 x 120 around (960,
    // 540) spans x 810..1110 and y 480..600.
    engine::GameObject& play = [this]() -> engine::GameObject& {
        auto& obj = Clickable(Panel("Play"));
        auto* rect = obj.GetComponent<engine::UiRect>();
        rect->SetAnchor({0.5f, 0.5f});
        rect->sizeDelta = {300, 120};
        return obj;
    }();
};

const Vec2 kCentre{960, 540};
const Vec2 kCorner{20, 20};  // on the backdrop only

// Gives "-" for null, so that a table row can expect no object or no button with a plain string.
std::string NameOf(const engine::GameObject* obj) {
    return obj ? obj->name() : "-";
}
std::string NameOf(const engine::Button* b) {
    return b ? b->gameObject().name() : "-";
}

TEST(UiHitTest, TopmostTargetTakesOrBlocksTheClick) {
    struct Case {
        const char* reason;
        std::function<void(Menu&)> arrange;
        Vec2 point;
        std::string target;   // hit object, "-" for none
        std::string button;   // button taking the click, "-" for none
        std::string clicked;  // listener that ran, "-" for none
    };
    // Comparisons with NaN are false, so such a point lies within no bounds, and even the
    // full-screen backdrop must not be hit.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"the button drawn on top", [](Menu&) {}, kCentre, "Play", "Play", "Play"},
        {"only the backdrop under the point", [](Menu&) {}, kCorner, "Backdrop", "Backdrop",
         "Backdrop"},
        {"a point from a window with no area", [](Menu&) {}, {nan, nan}, "-", "-", "-"},
        {"a panel created later covers and blocks both", [](Menu& m) { m.Panel("Pause"); }, kCentre,
         "Pause", "-", "-"},
        {"a deactivated panel is not there", [](Menu& m) { m.Panel("Pause").SetActive(false); },
         kCentre, "Play", "Play", "Play"},
        {"a panel being destroyed is not there", [](Menu& m) { m.Panel("Pause").Destroy(); },
         kCentre, "Play", "Play", "Play"},
        {"a panel whose image lets hits through",
         [](Menu& m) { m.Panel("Pause").GetComponent<engine::Image>()->raycastTarget = false; },
         kCentre, "Play", "Play", "Play"},
        {"a panel whose image is disabled",
         [](Menu& m) { m.Panel("Pause").GetComponent<engine::Image>()->SetEnabled(false); },
         kCentre, "Play", "Play", "Play"},
        {"a caption on the button lets the click through to it",
         [](Menu& m) {
             // The caption covers the button, but it has text and no image, and the hit is
             // expected on the button itself.
             auto& caption = m.scene.CreateObject("Caption", &m.play.transform());
             caption.AddComponent<engine::UiRect>().Stretch();
             caption.AddComponent<engine::Text>().text = "Play";
         },
         kCentre, "Play", "Play", "Play"},
        {"an icon inside the button passes the click up to it",
         [](Menu& m) { m.Panel("Icon", &m.play); }, kCentre, "Icon", "Play", "Play"},
        {"a non-interactable button still takes the hit, so nothing beneath is clicked",
         [](Menu& m) { m.play.GetComponent<engine::Button>()->SetInteractable(false); }, kCentre,
         "Play", "Play", "-"},
        {"a disabled button passes the click to the nearest enabled one above",
         [](Menu& m) {
             // Moved under the backdrop, "Play" is still the object hit. With its own button
             // disabled, the search goes on to the parent and finds the backdrop's.
             m.play.transform().SetParent(&m.backdrop.transform());
             m.play.GetComponent<engine::Button>()->SetEnabled(false);
         },
         kCentre, "Play", "Backdrop", "Backdrop"},
        {"a late child of the first root stays beneath the later root",
         [](Menu& m) {
             // The badge is created last and fills the screen, yet it is drawn with its root, the
             // backdrop, and so before "Play".
             auto& badge = m.Panel("Badge", &m.backdrop);
             m.Clickable(badge);
         },
         kCentre, "Play", "Play", "Play"},
        {"a hidden parent hides its children",
         [](Menu& m) {
             // Only the parent is deactivated. "Play" keeps its own flag but is hidden with it,
             // and nothing else is left to hit.
             m.play.transform().SetParent(&m.backdrop.transform());
             m.backdrop.SetActive(false);
         },
         kCentre, "-", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Menu m;
        c.arrange(m);
        // Looks before clicking, so that target and button are read from a menu no listener has
        // touched.
        const engine::UiHit hit = engine::UiHitTest::Raycast(m.e.world(), c.point);
        EXPECT_EQ(NameOf(hit.target), c.target);
        EXPECT_EQ(NameOf(hit.button), c.button);
        // True only if a click was accepted. For the non-interactable button the hit test names
        // "Play" as the button, yet the click returns false and the log stays empty.
        EXPECT_EQ(engine::UiHitTest::ClickAt(m.e.world(), c.point), c.clicked != "-");
        EXPECT_EQ(m.clicked, c.clicked == "-" ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.clicked});
    }
}

TEST(UiHitTest, ScaledButtonIsHitWhereItIsDrawn) {
    Menu m;
    m.play.transform().SetLocalScale({4, 4, 4});  // 1200 x 480 around the centre
    // The scaled width of 1200 puts the left edge at 960 - 600 = 360 and the top at 540 - 240 =
    // 300. So x = 400 is on the button, though outside its unscaled area, and x = 340 falls on the
    // backdrop.
    EXPECT_TRUE(engine::UiHitTest::ClickAt(m.e.world(), {400, 400}));
    EXPECT_TRUE(engine::UiHitTest::ClickAt(m.e.world(), {340, 400}));  // left of it
    EXPECT_EQ(m.clicked, (std::vector<std::string>{"Play", "Backdrop"}));
}

TEST(UiHitTest, ButtonThatDestroysItselfOnClickIsGoneFromTheNextHitTest) {
    Menu m;
    m.play.GetComponent<engine::Button>()->AddListener([&m] { m.play.Destroy(); });
    EXPECT_TRUE(engine::UiHitTest::ClickAt(m.e.world(), kCentre));
    // No tick has run, so the button still exists but is already being destroyed, and the hit test
    // must skip it.
    EXPECT_EQ(NameOf(engine::UiHitTest::Raycast(m.e.world(), kCentre).target), "Backdrop");
    m.e.Tick();
    // The same has to hold after the tick has really removed it: the click now reaches the
    // backdrop.
    EXPECT_TRUE(engine::UiHitTest::ClickAt(m.e.world(), kCentre));
    EXPECT_EQ(m.clicked, (std::vector<std::string>{"Play", "Backdrop"}));
}

TEST(UiDrawOrder, RootsInCreationOrderEachDepthFirst) {
    engine::Engine e;
    auto& scene = e.scenes().active();
    // The return type is spelled out so that callers get the object itself; a copy could not serve
    // as a parent or be hidden.
    auto ui = [&](const char* name, engine::GameObject* parent = nullptr) -> engine::GameObject& {
        auto& obj = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        obj.AddComponent<engine::UiRect>();
        return obj;
    };
    auto& hud = ui("Hud");
    ui("Garage");
    ui("Coins", &hud);                          // created late, drawn with its root
    ui("Hidden").SetActive(false);              // not drawn
    auto& group = scene.CreateObject("Group");  // no rect: not listed, children are
    ui("Toast", &group);

    std::vector<std::string> names;
    for (engine::GameObject* obj : engine::UiDrawOrder::Collect(e.world()))
        names.push_back(obj->name());
    // "Coins" comes before "Garage" although it was created later, because each root is finished
    // with its children before the next begins. "Toast" is listed even though its parent is not.
    EXPECT_EQ(names, (std::vector<std::string>{"Hud", "Coins", "Garage", "Toast"}));
}

}  // namespace
