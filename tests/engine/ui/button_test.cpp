/*
 * Checks when a button accepts a click, which listeners then run and in what order, and that a
 * listener may change, destroy or free the button during the click. Listeners append names to a
 * shared log, so a test compares the result of `Click` with what actually ran. Destroying an
 * object only takes it out of use until the next `Tick` removes it, while loading a scene frees it
 * at once. Tests that lose the button therefore watch it through a `Ref`.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

// A "Play" button in the active scene, and a log of the listeners that ran.
struct PlayButton {
    // Declaration order matters: each reference below is bound from the member before it.
    engine::Engine e;
    engine::Scene& scene = e.scenes().active();
    engine::GameObject& obj = scene.CreateObject("Play");
    engine::Button& b = obj.AddComponent<engine::Button>();
    std::vector<std::string> calls;

    // The name is copied into the listener, but the log is reached through `this`. The listener
    // can thus still write after the button is gone, as long as this struct stays alive and in
    // place.
    std::function<void()> Record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
};

// The button setup is a base apart from the gtest fixture, so that table tests can also build one
// per case as a plain local.
struct ButtonTest : ::testing::Test, PlayButton {};

TEST_F(ButtonTest, RebindingManyTimesLeavesOneRuntimeListenerAndKeepsWiredOnes) {
    b.AddWiredListener(Record("wired A"));
    b.AddWiredListener(Record("wired B"));
    // What a level-select controller does each time the player picks another level.
    for (int level = 1; level <= 50; ++level) {
        // Clears only the run-time listeners. Without it the 50 rounds would leave 50 of them, and
        // one click would run them all.
        b.RemoveAllListeners();
        b.AddListener(Record("level " + std::to_string(level)));
    }

    EXPECT_EQ(b.RuntimeListenerCount(), 1u);
    EXPECT_EQ(b.WiredListenerCount(), 2u);
    ASSERT_TRUE(b.Click());
    // Wired listeners run before run-time ones, each group in the order it was added.
    EXPECT_EQ(calls, (std::vector<std::string>{"wired A", "wired B", "level 50"}));
}

TEST(ButtonClick, IsRefusedUnlessActiveEnabledAndInteractable) {
    struct Case {
        const char* reason;
        std::function<void(PlayButton&)> arrange;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"active, enabled and interactable", [](PlayButton&) {}, true},
        {"object inactive", [](PlayButton& t) { t.obj.SetActive(false); }, false},
        {"parent inactive",
         [](PlayButton& t) {
             auto& panel = t.scene.CreateObject("Panel");
             t.obj.transform().SetParent(&panel.transform());
             // The button's own active flag is left alone; it is refused because an ancestor is
             // inactive.
             panel.SetActive(false);
         },
         false},
        {"component disabled", [](PlayButton& t) { t.b.SetEnabled(false); }, false},
        {"not interactable", [](PlayButton& t) { t.b.SetInteractable(false); }, false},
        {"object being destroyed", [](PlayButton& t) { t.obj.Destroy(); }, false},
        {"re-enabled after being disabled",
         [](PlayButton& t) {
             t.b.SetEnabled(false);
             t.b.SetEnabled(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PlayButton t;
        // Listeners are added before the case is arranged, so a refused click has two that could
        // have run by mistake.
        t.b.AddWiredListener(t.Record("wired"));
        t.b.AddListener(t.Record("runtime"));
        c.arrange(t);
        EXPECT_EQ(t.b.Click(), c.clicks);
        // Two calls are one wired and one run-time; a refused click must run neither.
        EXPECT_EQ(t.calls.size(), c.clicks ? 2u : 0u);
    }
}

TEST_F(ButtonTest, ListenerThatDestroysItsOwnObjectLetsTheOthersRun) {
    b.AddWiredListener([this] { obj.Destroy(); });
    b.AddListener(Record("after destroy"));
    // Reads as false once the button has been removed, so it can be tested when `b` can no longer
    // be used.
    engine::Ref<engine::Button> ref(&b);

    EXPECT_TRUE(b.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"after destroy"}));
    EXPECT_FALSE(b.Click()) << "a button being destroyed takes no more clicks";

    // `Destroy` left the object in the world until now; this tick removes it.
    e.Tick();
    EXPECT_FALSE(ref) << "removed at the end of the frame";
    EXPECT_EQ(e.world().Find("Play"), nullptr);
}

TEST_F(ButtonTest, ListenerThatLoadsASceneFreesTheButtonMidClick) {
    // The button is freed inside its own click; the remaining listener still runs and
    // nothing touches the freed button (the sanitizer build checks this).
    e.scenes().Register({"Garage", {}});
    engine::Ref<engine::Button> ref(&b);
    // Index 0 is the scene registered above. Once this has run, `b` and `obj` dangle, so the
    // checks below use only the `Ref` and the log.
    b.AddWiredListener([this] { e.scenes().LoadNow(0); });
    b.AddListener(Record("after load"));

    EXPECT_TRUE(b.Click());
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls, (std::vector<std::string>{"after load"}));
}

// A click runs the listeners present when it began. The first click still runs the one that was
// removed halfway and skips the newly added "second", which then runs alone on the next click.
TEST_F(ButtonTest, ListenersChangedDuringAClickCountFromTheNextClick) {
    b.AddListener([this] {
        calls.push_back("first");
        b.RemoveAllListeners();
        b.AddListener(Record("second"));
    });
    b.AddListener(Record("removed during the first click"));

    EXPECT_TRUE(b.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "removed during the first click"}));
    calls.clear();
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// Interactability alone is switched off here, with object and component still active, and that is
// enough to change the tint.
TEST_F(ButtonTest, TintFollowsWhetherAClickWouldCount) {
    b.normalColor = engine::Color::Green();
    b.disabledColor = engine::Color::Red();
    EXPECT_EQ(b.TintColor(), engine::Color::Green());
    b.SetInteractable(false);
    EXPECT_EQ(b.TintColor(), engine::Color::Red());
}

}  // namespace
