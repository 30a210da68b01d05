// The Input service: what a frame reads after events were fed between frames.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/gamepad.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// The engine is declared before the input because Install needs it. Events fed through the
// reference take effect at the next Tick, so the tests follow the pattern feed, tick, read.
struct InputFrames : ::testing::Test {
    InputFrames() { engine::Log::SetEchoToStderr(false); }
    ~InputFrames() override { engine::Log::SetEchoToStderr(true); }
    engine::Engine e;
    Input& input = Input::Install(e);
};

// Key state over frames as "held/down/up" per frame.
std::string KeyState(const Input& in, const char* key) {
    // The frame of a press reads "HD-", a held key "H--", the frame of a release "--U" and a key
    // at rest "---".
    return std::string(in.GetKey(key) ? "H" : "-") + (in.GetKeyDown(key) ? "D" : "-") +
           (in.GetKeyUp(key) ? "U" : "-");
}

}  // namespace

TEST_F(InputFrames, KeyPressedBetweenFramesIsDownForOneFrameThenHeld) {
    input.Press("up");
    EXPECT_FALSE(input.GetKey("up")) << "feeding does not change the frame already running";
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        e.Tick();
        seen.push_back(KeyState(input, "up"));
    }
    // Fed after frame 3, so the up edge shows in frame 4 and has gone by frame 5.
    input.Release("up");
    for (int i = 0; i < 2; ++i) {
        e.Tick();
        seen.push_back(KeyState(input, "up"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"HD-", "H--", "H--", "--U", "---"}));
}

TEST_F(InputFrames, EveryCallbackOfAFrameReadsTheSameKeys) {
    // A component that feeds a key in the middle of the frame (as the console's reader
    // would if it ran then) must not change what the rest of the frame reads.
    struct Reader : engine::Component {
        std::vector<bool> update, late;
        void OnUpdate() override {
            Input& in = engine().Get<Input>();
            update.push_back(in.GetKey("space"));
            // Presses in the first frame only. OnLateUpdate of that frame still reads false
            // although the event was already fed, and both callbacks see the key in the second
            // frame.
            if (update.size() == 1)
                in.Press("space");
        }
        void OnLateUpdate() override { late.push_back(engine().Get<Input>().GetKey("space")); }
    };
    auto& reader = e.scenes().active().CreateObject("Reader").AddComponent<Reader>();
    e.Tick();
    e.Tick();
    EXPECT_EQ(reader.update, (std::vector<bool>{false, true}));
    EXPECT_EQ(reader.late, (std::vector<bool>{false, true}));
}

// One row of the table: a burst of events fed at once, and how it spreads over the next three
// frames.
struct FedBetweenFrames {
    std::vector<std::string> events;  // "+k" press, "-k" release, fed before frame 1
    std::vector<std::string> frames;  // state of key "a" in frames 1, 2, 3
    const char* why;
};

class KeyTaps : public InputFrames, public ::testing::WithParamInterface<FedBetweenFrames> {};

TEST_P(KeyTaps, EachKeyChangesAtMostOncePerFrame) {
    const FedBetweenFrames& c = GetParam();
    // The first character picks press or release, and the rest is the key name. No tick happens in
    // between, so the whole burst waits for frame 1.
    for (const std::string& ev : c.events)
        (ev[0] == '+') ? input.Press(ev.substr(1)) : input.Release(ev.substr(1));
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        e.Tick();
        seen.push_back(KeyState(input, "a"));
    }
    EXPECT_EQ(seen, c.frames) << c.why;
}

// The last row traced: press in frame 1, release in frame 2, press in frame 3, while the final
// release still waits when the watching ends. Events that change nothing, such as a repeated press
// or the release of a key that is up, leave no mark and use up no frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTaps,
    ::testing::Values(
        FedBetweenFrames{{"+a", "-a"}, {"HD-", "--U", "---"}, "a tap is held for one frame"},
        FedBetweenFrames{{"+A", "-a"}, {"HD-", "--U", "---"}, "names in any letter case"},
        FedBetweenFrames{{"+a", "+a", "+a"}, {"HD-", "H--", "H--"}, "key repeat is no new press"},
        FedBetweenFrames{{"-a"}, {"---", "---", "---"}, "releasing a key that is up"},
        FedBetweenFrames{{"+a", "-a", "+a", "-a"},
                         {"HD-", "--U", "HD-"},
                         "two taps between frames play out one change per frame"}));

TEST_F(InputFrames, EventsAfterAWaitingOneKeepTheirOrder) {
    // "a" is tapped, then "b" pressed: b's press comes after a's release, so it waits with
    // it and both land in the second frame.
    input.Press("a");
    input.Release("a");
    input.Press("b");
    e.Tick();
    // The first three characters are key "a", the last three "b". Letting b through in this frame
    // would show it pressed before a was released.
    EXPECT_EQ(KeyState(input, "a") + KeyState(input, "b"), "HD----");
    e.Tick();
    EXPECT_EQ(KeyState(input, "a") + KeyState(input, "b"), "--UHD-");
}

TEST_F(InputFrames, UnknownKeyNamesAreRefusedAndLogged) {
    engine::Log::TakeLines();
    EXPECT_FALSE(input.Press("hyperdrive"));
    EXPECT_FALSE(input.Release(""));
    // One line for each refused call, the empty name included.
    EXPECT_EQ(engine::Log::TakeLines().size(), 2u);
    EXPECT_TRUE(Input::IsKeyName("Left Shift")) << "SDL's name of the key";
    EXPECT_TRUE(Input::IsKeyName("7"));
    // Letter case is free when naming keys, but spacing is not: the doubled space makes this an
    // unknown name.
    EXPECT_FALSE(Input::IsKeyName("left  shift"));
}

TEST_F(InputFrames, PointerPositionDeltaButtonAndScrollPerFrame) {
    input.SetPointerPosition({100, 200});
    input.SetPointerButton(true);
    // Scroll fed between two frames adds up, 1 + 2 = 3, whereas the pointer position is simply the
    // latest one set.
    input.AddScroll({0, 1});
    input.AddScroll({0, 2});
    e.Tick();
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 200));
    // The pointer begins at (960, 540), so the first move already has a delta, here (-860, -340).
    EXPECT_EQ(input.pointerDelta(), Vec2(100 - 960, 200 - 540)) << "starts at the centre";
    EXPECT_TRUE(input.GetPointer() && input.GetPointerDown() && !input.GetPointerUp());
    EXPECT_EQ(input.scrollDelta(), Vec2(0, 3));

    input.SetPointerPosition({130, 180});
    e.Tick();
    EXPECT_EQ(input.pointerDelta(), Vec2(30, -20));
    EXPECT_TRUE(input.GetPointer() && !input.GetPointerDown());
    EXPECT_EQ(input.scrollDelta(), Vec2(0, 0)) << "scroll counts one frame";

    // Only the button changes, so the delta returns to zero instead of repeating the last move.
    input.SetPointerButton(false);
    e.Tick();
    EXPECT_TRUE(!input.GetPointer() && input.GetPointerUp());
    EXPECT_EQ(input.pointerDelta(), Vec2(0, 0));
}

// Follows two fingers, ids 4 and 9, and the mouse through four frames. Each frame gives a contact
// one phase: Began, then Moved or Stationary, then Ended.
TEST_F(InputFrames, TouchesGoThroughTheirPhasesAndJoinTheMouseAsContacts) {
    input.TouchDown(4, {10, 10});
    e.Tick();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);

    input.TouchMove(4, {15, 12});
    input.TouchDown(9, {500, 500});
    input.SetPointerPosition({700, 300});
    input.SetPointerButton(true);
    e.Tick();
    // Fingers come first and the pressed mouse joins them under its own id, making three.
    ASSERT_EQ(input.contacts().size(), 3u);
    EXPECT_EQ(input.contacts()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.contacts()[0].delta, Vec2(5, 2));
    EXPECT_EQ(input.contacts()[1].phase, TouchPhase::Began);
    // Looked up again after each tick instead of being kept, as the contacts change from frame to
    // frame.
    const engine::Touch* mouse = input.FindContact(Input::kMouseId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->position, Vec2(700, 300));
    EXPECT_EQ(mouse->phase, TouchPhase::Began);

    input.TouchUp(4, {16, 12});
    input.SetPointerButton(false);
    e.Tick();
    // A lifted contact is still listed in the frame that reports its end, so readers can react to
    // it.
    EXPECT_EQ(input.FindContact(4)->phase, TouchPhase::Ended);
    // Finger 9 had no event since the last frame but is still down.
    EXPECT_EQ(input.FindContact(9)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.FindContact(Input::kMouseId)->phase, TouchPhase::Ended);

    e.Tick();
    ASSERT_EQ(input.contacts().size(), 1u) << "lifted contacts leave after their last frame";
    EXPECT_EQ(input.contacts()[0].id, 9);
}

TEST_F(InputFrames, AFingerTappedBetweenFramesIsDownForOneFrame) {
    input.TouchDown(1, {50, 60});
    // The release waits a frame, as with keys; otherwise the finger would come and go without any
    // frame seeing it.
    input.TouchUp(1, {50, 60});
    e.Tick();
    ASSERT_NE(input.FindContact(1), nullptr);
    EXPECT_EQ(input.FindContact(1)->phase, TouchPhase::Began);
    e.Tick();
    EXPECT_EQ(input.FindContact(1)->phase, TouchPhase::Ended);
}

TEST_F(InputFrames, DriveAxesHoldUntilTheNextCallAndAreClamped) {
    // Throttle first, then steering. The -3 is cut to -1 when the next frame takes the values
    // over.
    input.SetDriveAxes(0.5f, -3.0f);
    EXPECT_EQ(input.driveThrottle(), 0.0f);
    e.Tick();
    EXPECT_EQ(input.driveThrottle(), 0.5f);
    EXPECT_EQ(input.driveSteer(), -1.0f);
    // Sixty frames without a new call: the axes are a state that holds, so letting go takes an
    // explicit call with zeros.
    e.RunFor(1.0);
    EXPECT_EQ(input.driveThrottle(), 0.5f);
    input.SetDriveAxes(0.0f, 0.0f);
    e.Tick();
    EXPECT_EQ(input.driveThrottle(), 0.0f);
    EXPECT_EQ(input.driveSteer(), 0.0f);
}

TEST_F(InputFrames, ReleaseAllLetsGoOfEverything) {
    input.Press("w");
    input.TouchDown(2, {1, 1});
    input.SetPointerButton(true);
    input.SetAcceleration({0, -9.81f, 0});
    e.Tick();
    // Works like fed events: the key and the finger pass through their normal up and Ended frame
    // after the next tick, so code waiting for a release still gets one.
    input.ReleaseAll();
    e.Tick();
    EXPECT_FALSE(input.GetKey("w"));
    EXPECT_TRUE(input.GetKeyUp("w"));
    EXPECT_FALSE(input.GetPointer());
    EXPECT_EQ(input.FindContact(2)->phase, TouchPhase::Ended);
    ASSERT_TRUE(input.acceleration().has_value()) << "the sensor is not input to let go of";
    // The reading is optional, which keeps "no sensor" apart from a reading of zero. Clearing
    // takes effect at the next frame too.
    input.ClearAcceleration();
    e.Tick();
    EXPECT_FALSE(input.acceleration().has_value());
}

// A game controller's stick and triggers as driving axes.
struct PadAxisCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Chooses the conversion: triggers read from 0 to 1, sticks from -1 to 1.
    bool trigger;
    // A signed 16-bit axis reading, whose negative side reaches one step further than the
    // positive.
    int raw;
    float expected;
};

class PadAxes : public ::testing::TestWithParam<PadAxisCase> {};

// Past the dead zone the rest of the travel is stretched over the full range. The stick values fit
// a zone of about 6550: (19661 - 6550) / (32767 - 6550) is 0.5. Without the stretch, 6700 would
// jump straight to about 0.20 instead of starting near 0.006.
TEST_P(PadAxes, MapRawReadingsWithADeadZoneAndNoJumpAtItsEdge) {
    const PadAxisCase& c = GetParam();
    const float v = c.trigger ? engine::Gamepad::Trigger(c.raw) : engine::Gamepad::Stick(c.raw);
    EXPECT_NEAR(v, c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadAxes,
    ::testing::Values(PadAxisCase{"StickAtRest", false, 0, 0.0f},
                      PadAxisCase{"WornStickInsideTheZone", false, 6000, 0.0f},
                      PadAxisCase{"JustBeyondTheZone", false, 6700, 0.0057f},
                      PadAxisCase{"HalfwayLeft", false, -19661, -0.5f},
                      PadAxisCase{"FullRight", false, 32767, 1.0f},
                      PadAxisCase{"FullLeftBeyondTheRange", false, -32768, -1.0f},
                      PadAxisCase{"TriggerResting", true, 2000, 0.0f},
                      PadAxisCase{"TriggerFloored", true, 32767, 1.0f},
                      PadAxisCase{"TriggerNegativeReadsNothing", true, -500, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputPad, DriveAxesAreLatchedAtTheNextFrameAndClamped) {
    engine::Engine e;
    auto& input = engine::Input::Install(e);
    // Order is throttle, brake, steering. The 2.0 is cut to 1, and the NaN must become 0:
    // comparisons with NaN are false, so a plain clamp would let it through to the driving code.
    input.SetPadDrive(2.0f, std::nanf(""), -0.25f);
    EXPECT_EQ(input.padThrottle(), 0.0f) << "not before the next frame";
    e.Tick();
    EXPECT_EQ(input.padThrottle(), 1.0f);
    EXPECT_EQ(input.padBrake(), 0.0f);
    EXPECT_EQ(input.padSteer(), -0.25f);
    input.SetPadDrive(0.0f, 0.0f, 0.0f);
    e.Tick();
    EXPECT_EQ(input.padThrottle(), 0.0f);
    EXPECT_EQ(input.padSteer(), 0.0f);
}
