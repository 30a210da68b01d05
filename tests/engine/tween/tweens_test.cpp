// Tweens of local position and rotation on the scaled clock.
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

using engine::Vec3;

// Members are built in order: the engine first, then the tweens installed on it, then the door
// whose transform the tests move. Reordering them would use references before they are bound.
struct TweenTest : ::testing::Test {
    engine::Engine e;
    engine::Tweens& tweens = engine::Tweens::Install(e);
    engine::GameObject& door = e.scenes().active().CreateObject("Door");
    engine::Transform& t = door.transform();

    // Headless frames (1/60 s) until `h` is done; the count, or -1 after `limit`.
    int FramesUntilDone(const engine::TweenHandle& h, int limit) {
        // Counting starts at 1 so that the result includes the tick that finished the tween. A
        // handle that is done before the call would still give 1.
        for (int i = 1; i <= limit; ++i) {
            e.Tick();
            if (h.isDone())
                return i;
        }
        return -1;
    }
};

// Angle in degrees between two rotations.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The clamp on the next line keeps rounding just above 1 from making `acos` return
    // NaN. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

TEST_F(TweenTest, ReachesTheTargetExactlyOnTheLastFrame) {
    t.SetLocalPosition({1, 1, 1});
    auto move = tweens.TweenLocalPosition(t, {2, 3, -1}, 1.0f);
    auto turn = tweens.TweenLocalRotation(t, {0, 75, 0}, 1.0f);
    // Runs 59 of the 60 frames, so the single tick below has to be the one that ends both tweens.
    e.RunFor(59.0 / 60.0);
    EXPECT_FALSE(move.isDone());
    EXPECT_NE(t.localPosition(), Vec3(2, 3, -1));
    e.Tick();
    EXPECT_TRUE(move.isDone());
    EXPECT_TRUE(turn.isDone());
    // Compared without tolerance: the last frame has to land on the target itself, not on a sum
    // that rounding leaves slightly off. The rotation is compared by angle, since equal rotations
    // can have different components.
    EXPECT_EQ(t.localPosition(), Vec3(2, 3, -1));
    EXPECT_LT(AngleBetween(t.localRotation(), engine::QuatFromEuler({0, 75, 0})), 0.01f);
    EXPECT_EQ(tweens.runningCount(), 0u);
}

struct EaseCase {
    engine::Ease ease;
    int frames;      // of a 1 s tween from 0 to 1, at 60 frames a second
    float expected;  // share of the way covered
    const char* why;
};

// Combines the door fixture with a table row, so each case starts with a new engine and the door
// at the origin.
class TweenEase : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEase, CoversTheWayAsTheEaseSays) {
    const EaseCase& c = GetParam();
    // The way is one unit long from x = 0, so x reads directly as the share covered.
    tweens.TweenLocalPosition(t, {1, 0, 0}, 1.0f, c.ease);
    for (int i = 0; i < c.frames; ++i)
        e.Tick();
    EXPECT_NEAR(t.localPosition().x, c.expected, 1e-4) << c.why;
}

// The in-out values fit 3u² - 2u³, with u the share of time passed. After 15 of 60 frames u is
// 0.25, giving 0.1875 - 0.03125 = 0.15625; at 45 frames the mirrored value is 0.84375.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenEase,
    ::testing::Values(EaseCase{engine::Ease::Linear, 15, 0.25f, "linear: a quarter"},
                      EaseCase{engine::Ease::Linear, 45, 0.75f, "linear: three quarters"},
                      EaseCase{engine::Ease::InOut, 15, 0.15625f, "in-out starts gently"},
                      EaseCase{engine::Ease::InOut, 30, 0.5f, "in-out is halfway at half time"},
                      EaseCase{engine::Ease::InOut, 45, 0.84375f, "and ends gently"}));

// Yaws may lie outside 0..360, as only the resulting rotations are compared. From -20 to 400 is
// the same as from -20 to 40: a turn of 60 degrees with its middle at 10.
struct TurnCase {
    float fromYaw, toYaw;  // degrees
    float midYaw;          // where the shortest way is at half time
    const char* why;
};

class TweenShortestWay : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TweenShortestWay, TurnsThroughTheSmallerAngle) {
    const TurnCase& c = GetParam();
    t.SetLocalEulerAngles({0, c.fromYaw, 0});
    tweens.TweenLocalRotation(t, {0, c.toYaw, 0}, 1.0f);
    const engine::Quat from = engine::QuatFromEuler({0, c.fromYaw, 0});
    const float total = AngleBetween(from, engine::QuatFromEuler({0, c.toYaw, 0}));
    for (int i = 1; i <= 60; ++i) {
        e.Tick();
        // A turn the long way round would break this bound early. From 350 to 10 the total is 20
        // degrees, while going by 180 would pass points up to 180 degrees from the start.
        EXPECT_LE(AngleBetween(from, t.localRotation()), total + 0.01f)
            << c.why << ": never further than the target, frame " << i;
        // Frame 30 of 60 is half time, where the tween must be at the middle of the shorter arc.
        // The bound above alone would also accept a tween that hardly moved.
        if (i == 30) {
            EXPECT_LT(AngleBetween(t.localRotation(), engine::QuatFromEuler({0, c.midYaw, 0})),
                      0.05f)
                << c.why;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenShortestWay,
                         ::testing::Values(TurnCase{350, 10, 0, "across north, not round by 180"},
                                           TurnCase{10, 350, 0, "and back"},
                                           TurnCase{300, 60, 0, "120 degrees across north"},
                                           TurnCase{170, 190, 180, "across south"},
                                           TurnCase{-20, 400, 10, "angles outside 0..360"}));

TEST_F(TweenTest, ZeroOrNegativeDurationSetsTheValueInsideTheCall) {
    for (float duration : {0.0f, -1.0f}) {
        // The duration doubles as part of the target, so the passes aim at different values: x = 0
        // then -1, and 90 then 89 degrees. A second call that did nothing would therefore show. No
        // tick runs, so only the call itself can have written them.
        auto move = tweens.TweenLocalPosition(t, {duration, 4, 5}, duration);
        auto turn = tweens.TweenLocalRotation(t, {0, 0, 90 + duration}, duration);
        EXPECT_TRUE(move.isDone());
        EXPECT_TRUE(turn.isDone());
        EXPECT_EQ(t.localPosition(), Vec3(duration, 4, 5));
        EXPECT_LT(AngleBetween(t.localRotation(), engine::QuatFromEuler({0, 0, 90 + duration})),
                  0.01f);
    }
    EXPECT_EQ(tweens.runningCount(), 0u);
}

// The frame count is 60 divided by the scale: at 0.5 each frame advances the tween by 1/120 s, so
// one second takes 120 frames. A count of -1 means it never finishes within the limit.
struct ClockCase {
    float timeScale;
    int frames;  // real 1/60 s frames for a 1 s tween
    const char* why;
};

class TweenClock : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, RunsOnScaledTime) {
    const ClockCase& c = GetParam();
    e.time().SetTimeScale(c.timeScale);
    auto h = tweens.TweenLocalPosition(t, {0, 1, 0}, 1.0f);
    // The limit has to exceed the slowest finishing case, 6000 frames, or that case would be
    // mistaken for a stopped clock.
    EXPECT_EQ(FramesUntilDone(h, 7000), c.frames) << c.why;
    EXPECT_EQ(t.localPosition(), c.frames > 0 ? Vec3(0, 1, 0) : Vec3(0)) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenClock,
                         ::testing::Values(ClockCase{1.0f, 60, "one second"},
                                           ClockCase{0.5f, 120, "slow motion"},
                                           ClockCase{0.01f, 6000, "paused: 100 s of real frames"},
                                           ClockCase{0.0f, -1, "a stopped clock never ends it"}));

TEST_F(TweenTest, StopsWhenItsObjectIsDestroyedOrItIsCancelled) {
    // The lid is a child of the door, so destroying the door must end a tween on a descendant as
    // well as one on the door itself.
    auto& lid = e.scenes().active().CreateObject("Lid", &t);
    auto onLid = tweens.TweenLocalPosition(lid.transform(), {0, 5, 0}, 1.0f);
    auto onDoor = tweens.TweenLocalRotation(t, {0, 90, 0}, 1.0f);
    // Stops halfway through, so both tweens are still running when their objects go.
    e.RunFor(0.5);
    door.Destroy();  // takes the lid with it
    e.Tick();
    EXPECT_TRUE(onLid.isDone());
    EXPECT_TRUE(onDoor.isDone());
    EXPECT_EQ(tweens.runningCount(), 0u);
    e.RunFor(1.0);  // nothing writes to the removed transforms (the sanitizer build checks)

    // The door has been removed by now, so `door` and `t` must not be used again; cancelling is
    // tried on a new object.
    auto& gate = e.scenes().active().CreateObject("Gate");
    auto h = tweens.TweenLocalPosition(gate.transform(), {10, 0, 0}, 1.0f);
    e.RunFor(0.25);
    h.Cancel();
    const Vec3 held = gate.transform().localPosition();
    e.RunFor(1.0);
    EXPECT_TRUE(h.isDone());
    EXPECT_EQ(gate.transform().localPosition(), held) << "cancelled where it was";
    // A quarter of the way to 10 is 2.5, which also shows that the default ease is linear: in-out
    // would stand at 1.5625.
    EXPECT_NEAR(held.x, 2.5f, 1e-4);
}

// Both tweens write the whole position each frame and the newer writes last, so the older one's x
// never remains. After one second the newer is halfway through its two: y is 5 and x is still 0,
// even though the older has just reached its target of 10.
TEST_F(TweenTest, TwoOfTheSameKindBothRunAndTheNewerWinsEachFrame) {
    auto older = tweens.TweenLocalPosition(t, {10, 0, 0}, 1.0f);
    auto newer = tweens.TweenLocalPosition(t, {0, 10, 0}, 2.0f);
    e.RunFor(1.0);
    EXPECT_TRUE(older.isDone());
    EXPECT_FALSE(newer.isDone());
    EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-4);
    EXPECT_NEAR(t.localPosition().y, 5.0f, 1e-4);
    e.RunFor(1.0);
    EXPECT_EQ(t.localPosition(), Vec3(0, 10, 0));
}

}  // namespace
