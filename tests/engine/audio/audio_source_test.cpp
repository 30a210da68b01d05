// The source's state machine and its clock on real time.
#include <gtest/gtest.h>

#include <functional>

#include "audio_fixture.h"

namespace {

using spoton_test::AudioFixture;
using spoton_test::ClipOfSeconds;

// A source moves between stopped, playing and paused while headless frames of 1/60 s advance its
// position in the clip. Play(), Pause() and Stop() show on the source at once, but its backend
// voice follows on the next Tick(), so the tests tick before they inspect a voice. Starts are
// recorded twice, by the source and by the backend, and the two records can differ.
struct SourceStateMachine : AudioFixture {};

TEST_F(SourceStateMachine, PlayRestartsUnPauseContinues) {
    auto& s = Source("Radio", ClipOfSeconds("Song", 4.0));
    struct Step {
        const char* what;
        std::function<void()> call;
        double runSeconds;  // headless frames run after the call
        bool playing, paused;
        float time;  // seconds into the clip afterwards
    };
    // All steps act on one source in sequence, so each row depends on the rows before it and
    // cannot be moved alone. For example, 0.5 s is held through a full second of pause, and 0.25 s
    // more after UnPause() gives 0.75.
    const std::vector<Step> steps = {
        {"Play starts at 0", [&] { s.Play(); }, 0.0, true, false, 0.0f},
        {"the clock runs on", [] {}, 0.5, true, false, 0.5f},
        {"Pause keeps the position", [&] { s.Pause(); }, 1.0, false, true, 0.5f},
        {"Pause again changes nothing", [&] { s.Pause(); }, 0.0, false, true, 0.5f},
        {"UnPause continues from there", [&] { s.UnPause(); }, 0.25, true, false, 0.75f},
        {"Play while playing restarts", [&] { s.Play(); }, 0.5, true, false, 0.5f},
        {"Play while paused restarts too", [&] { s.Pause(), s.Play(); }, 0.0, true, false, 0.0f},
        {"Stop rewinds", [&] { s.Stop(); }, 0.5, false, false, 0.0f},
        {"UnPause of a stopped source does nothing", [&] { s.UnPause(); }, 0.0, false, false, 0.0f},
        {"Pause of a stopped source does nothing", [&] { s.Pause(); }, 0.0, false, false, 0.0f},
    };
    for (const Step& step : steps) {
        step.call();
        // Rows with zero seconds run no frame, so they check what the call alone does to the
        // source.
        if (step.runSeconds > 0)
            e.RunFor(step.runSeconds);
        EXPECT_EQ(s.isPlaying(), step.playing) << step.what;
        EXPECT_EQ(s.isPaused(), step.paused) << step.what;
        EXPECT_NEAR(s.time(), step.time, 1e-3) << step.what;
    }
}

// For the 1 s clip the expected count is 60 divided by the pitch, with the pitch held to 4: a
// pitch of 100 gives 60 / 4 = 15 frames. The time scale has no part in it.
struct EndCase {
    float timeScale;
    float pitch;
    int expectedFrames;  // headless frames from Play() until the source stops
    const char* why;
};

class ClipEnd : public AudioFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ClipEnd, NonLoopingClipStopsAfterItsLengthInRealTime) {
    const EndCase& c = GetParam();
    e.time().SetTimeScale(c.timeScale);
    auto& s = Source("Horn", ClipOfSeconds("Honk", 1.0));
    s.pitch = c.pitch;
    s.Play();
    // The first Tick() after Play() counts as frame 1. A source that never stops yields -1 after
    // 1000 frames, so the test fails instead of hanging.
    EXPECT_EQ(FramesUntil([&] { return !s.isPlaying(); }, 1000), c.expectedFrames) << c.why;
    EXPECT_EQ(s.time(), 0.0f);
    // A clip that ends by itself silences its voice but does not release it, unlike the removal of
    // the whole object.
    ASSERT_NE(backend->Find(s.voice()), nullptr);
    EXPECT_FALSE(backend->Find(s.voice())->sounding) << "the backend is told it ended";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipEnd,
    ::testing::Values(EndCase{1.0f, 1.0f, 60, "1 s at 60 frames a second"},
                      EndCase{0.01f, 1.0f, 60, "the paused game's time scale never slows sound"},
                      EndCase{0.0f, 1.0f, 60, "nor does a frozen game clock"},
                      EndCase{1.0f, 2.0f, 30, "twice the pitch plays twice as fast"},
                      EndCase{1.0f, 100.0f, 15, "pitch is held to at most 4"}));

TEST_F(SourceStateMachine, LoopingClipKeepsPlayingAndWraps) {
    auto& s = Source("Engine", ClipOfSeconds("EngineLoop", 1.0));
    s.loop = true;
    s.Play();
    // Two full passes of the 1 s clip and half of a third leave the position at 0.5.
    e.RunFor(2.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-3);
    EXPECT_TRUE(backend->Find(s.voice())->sounding);
    EXPECT_EQ(backend->TakeStarted(s.voice()).size(), 1u) << "a loop is one start";

    s.loop = false;  // read live: this pass is the last
    // From 0.5 this reaches about 0.95, just inside the pass; the 0.1 s after it crosses the end
    // at 1.0, where the source now stops.
    e.RunFor(0.45);
    EXPECT_TRUE(s.isPlaying());
    e.RunFor(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SourceStateMachine, AnotherClipStopsTheOldOneAndPlayCutsItOff) {
    auto& s = Source("Door", ClipOfSeconds("DoorOpen", 1.0));
    s.Play();
    e.Tick();
    // Changing the clip is enough to stop the source, with no call to Stop(); the next Tick()
    // silences the voice.
    s.clip = ClipOfSeconds("DoorClose", 1.0);
    EXPECT_FALSE(s.isPlaying()) << "a source plays the clip it holds";
    e.Tick();
    EXPECT_FALSE(backend->Find(s.voice())->sounding);

    s.Play();
    // No frame runs between the two Play() calls, so DoorClose is replaced before the backend can
    // hear of it.
    s.clip = ClipOfSeconds("Slam", 1.0);
    s.Play();
    e.Tick();
    const auto* voice = backend->Find(s.voice());
    EXPECT_TRUE(voice->sounding);
    EXPECT_EQ(voice->clip->name(), "Slam");
    EXPECT_EQ(backend->TakeStarted(s.voice()), (std::vector<std::string>{"DoorOpen", "Slam"}))
        << "two Play() calls in one frame reach the backend as one start of the last clip";
    EXPECT_EQ(s.TakePlayed(), (std::vector<std::string>{"DoorOpen", "DoorClose", "Slam"}))
        << "but the source records every start";
}

TEST_F(SourceStateMachine, RefusesToPlayWithoutClipOrWhenInactive) {
    struct Case {
        const char* what;
        std::function<void(engine::AudioSource&)> spoil;
    };
    const std::vector<Case> cases = {
        {"no clip", [](engine::AudioSource& s) { s.clip = nullptr; }},
        {"disabled", [](engine::AudioSource& s) { s.SetEnabled(false); }},
        {"inactive object", [](engine::AudioSource& s) { s.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        auto& s = Source(c.what, ClipOfSeconds("Beep", 1.0));
        // The source has a clip and is active up to here, so the refusal below comes from the
        // spoiled condition alone.
        e.Tick();
        c.spoil(s);
        // Empties the log so that the count below covers this one Play().
        engine::Log::TakeLines();
        s.Play();
        EXPECT_FALSE(s.isPlaying()) << c.what;
        EXPECT_EQ(engine::Log::TakeLines().size(), 1u) << c.what << ": one warning";
        EXPECT_TRUE(s.TakePlayed().empty()) << c.what;
    }
}

TEST_F(SourceStateMachine, DisablingOrDeactivatingStops) {
    auto& a = Source("Radio", ClipOfSeconds("Song", 5.0));
    auto& b = Source("Fan", ClipOfSeconds("Whirr", 5.0));
    a.Play();
    b.Play();
    e.Tick();
    a.SetEnabled(false);
    // One source is switched off itself and the other through its object; the count of zero at the
    // end needs both voices silent.
    b.gameObject().SetActive(false);
    e.Tick();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(backend->soundingCount(), 0u);
}

}  // namespace
