// Delayed calls and routines on the scaled clock.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

// A component whose log records which calls and routines ran, and in which order. Its routines use
// the log through the component, so it must exist for as long as they are resumed.
struct Host : engine::Component {
    std::vector<std::string> log;
    // The string is taken by value so that it lives in the coroutine's own frame; a reference
    // could dangle by the time the wait is over.
    engine::Routine WaitThenNote(double seconds, std::string what) {
        co_await engine::WaitSeconds{seconds};
        log.push_back(what);
    }
    engine::Routine EveryFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Logging comes before the wait, so the first entry is written inside StartRoutine and
            // a further resume is needed after the last entry to end the loop.
            log.push_back("frame" + std::to_string(engine().time().frameCount()));
            co_await engine::NextFrame{};
        }
    }
};

// Members are initialised in order of declaration, and each needs the one before it: the object is
// created in the engine's active scene and the host is added to that object.
struct Timing : ::testing::Test {
    engine::Engine e;
    engine::GameObject& obj = e.scenes().active().CreateObject("Host");
    Host& host = obj.AddComponent<Host>();
    // Frames until `pred` holds, at most `limit`.
    template <class P>
    int FramesUntil(P pred, int limit) {
        // Counts from 1 and checks after each tick, so the result is the number of the frame in
        // which the condition first held. A timeout gives -1, which matches no expected count.
        for (int i = 1; i <= limit; ++i) {
            e.Tick();
            if (pred())
                return i;
        }
        return -1;
    }
};

}  // namespace

// The frame count is delay / scale * 60: 10 s at scale 0.01 take 1000 real seconds, thus 60000
// frames. A delay of 0 is the exception and takes one frame.
struct ScaledDelay {
    float timeScale;
    double delaySeconds;
    int expectedFrames;  // at 60 frames per second of real time
    const char* why;
};

// Adds the parameter to a fixture that already derives from Test; TestWithParam would bring in a
// second Test base.
class DelayOnScaledClock : public Timing, public ::testing::WithParamInterface<ScaledDelay> {};

TEST_P(DelayOnScaledClock, FallsDueAfterScaledSeconds) {
    const ScaledDelay& c = GetParam();
    e.time().SetTimeScale(c.timeScale);
    bool fired = false;
    host.Invoke("Fire", c.delaySeconds, [&] { fired = true; });
    // The limit lies above the longest case of 60000 frames. The count must match exactly, so
    // rounding in the clock may not push a call into the next frame.
    EXPECT_EQ(FramesUntil([&] { return fired; }, 70000), c.expectedFrames) << c.why;

    bool routineDone = false;
    // A local class cannot use the variables of the function around it, so the flag is reached
    // through a pointer that must be set before the routine starts.
    struct R : engine::Component {
        bool* done;
        engine::Routine Run(double s) {
            co_await engine::WaitSeconds{s};
            *done = true;
        }
    };
    auto& r = obj.AddComponent<R>();
    r.done = &routineDone;
    // The clock has already advanced by the first measurement, so this also shows that a wait
    // counts from its start and not from time zero.
    r.StartRoutine("Run", r.Run(c.delaySeconds));
    EXPECT_EQ(FramesUntil([&] { return routineDone; }, 70000), c.expectedFrames) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayOnScaledClock,
    ::testing::Values(ScaledDelay{1.0f, 3.0, 180, "3 s at normal speed are 180 frames"},
                      ScaledDelay{1.0f, 0.5, 30, "half a second"},
                      ScaledDelay{0.01f, 10.0, 60000, "paused: 10 s take 1000 s of real time"},
                      ScaledDelay{1.0f, 0.0, 1, "no delay still waits for the next frame"}));

TEST_F(Timing, DueCallsRunInDueOrderThenSchedulingOrder) {
    // B is scheduled first but due later than A, which separates due order from scheduling order.
    // B and C tie at 10.0 and keep the order in which they were scheduled.
    host.Invoke("B", 10.0, [&] { host.log.push_back("B"); });
    host.Invoke("A", 5.0, [&] { host.log.push_back("A"); });
    host.Invoke("C", 10.0, [&] { host.log.push_back("C"); });
    // The end of the span counts: calls due at exactly 10.0 still run.
    e.RunFor(10.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Timing, CancelByNameLeavesOtherNamesAndOtherComponents) {
    auto& other = e.scenes().active().CreateObject("Other").AddComponent<Host>();
    host.Invoke("Fail", 0.5, [&] { host.log.push_back("fail"); });
    host.Invoke("Fail", 0.6, [&] { host.log.push_back("fail2"); });
    host.Invoke("Keep", 0.5, [&] { host.log.push_back("keep"); });
    other.Invoke("Fail", 0.5, [&] { other.log.push_back("other"); });
    EXPECT_TRUE(host.IsInvoking("Fail"));
    // Removes both pending "Fail" calls of this component, the later one at 0.6 included. The
    // other component's call of the same name is untouched.
    host.CancelInvoke("Fail");
    EXPECT_FALSE(host.IsInvoking("Fail"));
    e.RunFor(1.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"keep"}));
    EXPECT_EQ(other.log, (std::vector<std::string>{"other"}));
}

TEST_F(Timing, ACallCanCancelItsOwnPendingSiblings) {
    // Two contacts 0.3 s apart schedule two failure steps; the first cancels the second.
    host.Invoke("ActiveFailedPanel", 0.5, [&] {
        host.log.push_back("panel");
        // Runs while the scheduler is inside this very call, so the pending list has to stand
        // being changed at that point.
        host.CancelInvoke("ActiveFailedPanel");
    });
    e.RunFor(0.3);
    // Due at 0.3 + 0.5 = 0.8, after the first call at 0.5 has cancelled the name, so "panel-again"
    // is not logged.
    host.Invoke("ActiveFailedPanel", 0.5, [&] { host.log.push_back("panel-again"); });
    e.RunFor(2.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"panel"}));
}

TEST_F(Timing, RepeatingCallsRepeatUntilCancelled) {
    int n = 0;
    host.InvokeRepeating("Tick", 1.0, 0.5, [&] { ++n; });
    e.RunFor(2.0);  // due at 1.0, 1.5, 2.0
    EXPECT_EQ(n, 3);
    host.CancelInvoke("Tick");
    // Left running, the repeats at 2.5, 3.0, 3.5 and 4.0 would have raised the count to 7.
    e.RunFor(2.0);
    EXPECT_EQ(n, 3);
}

TEST_F(Timing, RoutineRunsAtOnceToItsFirstWaitThenOncePerFrame) {
    e.Tick();  // frame 1
    host.StartRoutine("EveryFrame", host.EveryFrame(3));
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame1"})) << "first step runs inside Start";
    e.Tick();
    e.Tick();
    // Adds no entry: it resumes the routine after its third wait, the loop ends, and the running
    // count falls to 0.
    e.Tick();
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
    EXPECT_EQ(host.RunningRoutines("EveryFrame"), 0) << "ended after its last step";
}

TEST_F(Timing, StopByNameAndStopAll) {
    host.StartRoutine("A", host.WaitThenNote(1.0, "a"));
    host.StartRoutine("A", host.WaitThenNote(1.0, "a2"));
    host.StartRoutine("B", host.WaitThenNote(1.0, "b"));
    EXPECT_EQ(host.RunningRoutines("A"), 2);
    // Ends both routines called "A", while "B" goes on to log after its second.
    host.StopRoutine("A");
    e.RunFor(2.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"b"}));
    // Started and stopped without a frame between, so its wait is still pending when
    // StopAllRoutines drops it.
    host.StartRoutine("C", host.WaitThenNote(1.0, "c"));
    host.StopAllRoutines();
    e.RunFor(2.0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"b"}));
}

TEST_F(Timing, DestroyEndsAnObjectsCallsAndRoutinesAtOnce) {
    struct Doors : engine::Component {
        bool* ran = nullptr;
        engine::Routine Open() {
            co_await engine::WaitSeconds{1.0};
            *ran = true;
        }
    };
    bool routineRan = false;
    auto& doors = obj.AddComponent<Doors>();
    doors.ran = &routineRan;
    // Takes no reference to the fixture; it fails the test by merely running.
    host.Invoke("StopVehicle", 10.0, [] { ADD_FAILURE() << "call of a destroyed object ran"; });
    doors.StartRoutine("Open", doors.Open());
    bool otherFired = false;
    auto& other = e.scenes().active().CreateObject("Other").AddComponent<Host>();
    other.Invoke("X", 0.1, [&] { otherFired = true; });
    e.RunFor(0.5);
    // The object stays in memory until the end of the next frame, which is why host and doors can
    // still be asked right afterwards.
    obj.Destroy();
    EXPECT_FALSE(host.IsInvoking("StopVehicle")) << "cancelled when Destroy is called";
    EXPECT_EQ(doors.RunningRoutines("Open"), 0) << "stopped when Destroy is called";
    // Brings the clock to 11.5 s, past both the 1 s wait and the 10 s call. From here on host,
    // doors and obj refer to freed objects, so the checks read only local flags and the engine.
    e.RunFor(11.0);  // the object is freed at the end of the first of these frames
    EXPECT_FALSE(routineRan);
    EXPECT_TRUE(otherFired);
    // Cancelled and finished entries must be gone from the lists, not just skipped when due.
    EXPECT_EQ(e.scheduler().size(), 0u);
    EXPECT_EQ(e.routines().size(), 0u);
}

TEST_F(Timing, TimeScaleStretchesEveryClockButRealTime) {
    e.time().SetTimeScale(0.01f);
    e.RunFor(1.0);
    EXPECT_NEAR(e.time().time(), 0.01, 1e-6);
    EXPECT_NEAR(e.time().unscaledTime(), 1.0, 1e-6);
    // One frame is 1/60 s of real time, and times 0.01 that is 1/6000 s.
    EXPECT_NEAR(e.time().deltaTime(), 1.0 / 6000.0, 1e-7);
}

TEST_F(Timing, SixtyFramesAddUpToExactlyOneSecond) {
    e.RunFor(1.0);
    EXPECT_EQ(e.time().frameCount(), 60);
    // Adding 1/60 sixty times in floating point can land just below 1.0, and a call due at 1.0
    // would then slip to frame 61. The clock must reach the full second, with less than a
    // microsecond to spare.
    EXPECT_GE(e.time().time(), 1.0);
    EXPECT_LT(e.time().time(), 1.0 + 1e-6);
}
