// The Audio service: what it reports to the console, what reaches the backend, and the
// sources of objects that go away.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "audio_fixture.h"
#include "engine/core/scene_manager.h"

namespace {

using spoton_test::AudioFixture;
using spoton_test::ClipOfSeconds;

// Sources are played, changed and removed through the engine, and the results are read in two
// places: the console report from TakeReport() and the voices of the silent backend. The backend
// catches up during a frame, so the tests tick the engine between a change and a look at a voice.
// TakeReport() hands over the recorded starts and forgets them, so an extra call in the middle of
// a test changes what the next one returns.
struct AudioService : AudioFixture {
    const engine::AudioSourceReport* Line(const std::vector<engine::AudioSourceReport>& report,
                                          const std::string& object) {
        auto it = std::find_if(report.begin(), report.end(),
                               [&](const auto& r) { return r.object == object; });
        return it == report.end() ? nullptr : &*it;
    }
};

TEST_F(AudioService, ReportsEverySourceAndWhatItStartedSinceTheLastReport) {
    auto& door = Source("Door", ClipOfSeconds("DoorOpen", 0.5));
    auto& music = Source("Music", ClipOfSeconds("Track0", 30.0));
    Source("Horn", nullptr);
    music.loop = true;
    music.volume = 0.4f;
    music.Play();
    door.Play();
    // One second outlasts the 0.5 s door clip but not the 30 s music, so the door gets two starts
    // and the music stays at one.
    e.RunFor(1.0);  // the door's clip is over
    door.clip = ClipOfSeconds("DoorClose", 0.5);
    door.Play();
    e.Tick();

    auto report = audio->TakeReport();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].object, "Door") << "in creation order";
    EXPECT_EQ(report[0].clip, "DoorClose");
    EXPECT_TRUE(report[0].playing);
    // The clip field names what the source holds now, while played keeps both starts, so DoorOpen
    // shows up here alone.
    EXPECT_EQ(report[0].played, (std::vector<std::string>{"DoorOpen", "DoorClose"}));
    EXPECT_EQ(report[1].clip, "Track0");
    EXPECT_FLOAT_EQ(report[1].volume, 0.4f);
    EXPECT_TRUE(report[1].loop);
    EXPECT_EQ(report[1].played, (std::vector<std::string>{"Track0"}));
    // Horn has no clip and never played, yet it has an entry: the report lists sources, not
    // starts.
    EXPECT_EQ(report[2].clip, "");
    EXPECT_FALSE(report[2].playing);

    music.Pause();
    e.Tick();
    report = audio->TakeReport();
    EXPECT_TRUE(report[0].played.empty()) << "taken by the previous report";
    EXPECT_TRUE(report[1].paused);
    EXPECT_FALSE(report[1].playing);
    EXPECT_TRUE(report[1].played.empty());
}

TEST_F(AudioService, SourcesOfObjectsThatGoAwayStop) {
    auto buildSecond = [](engine::Scene& s) { s.CreateObject("Other"); };
    e.scenes().Register({"First", {}});
    e.scenes().Register({"Second", {buildSecond}});
    struct Case {
        const char* what;
        std::function<void(engine::GameObject& speaker)> remove;
    };
    const std::vector<Case> cases = {
        {"the object is destroyed", [](engine::GameObject& o) { o.Destroy(); }},
        {"its parent is destroyed",
         [](engine::GameObject& o) { o.transform().parent()->gameObject().Destroy(); }},
        {"its scene unloads", [&](engine::GameObject&) { e.scenes().LoadNow(1); }},
    };
    for (const Case& c : cases) {
        // Loading the first scene again clears what the previous case left behind, so Sources()
        // can be expected empty below.
        e.scenes().LoadNow(0);
        auto& car = e.scenes().active().CreateObject("Car");
        auto& s = Source("Speaker", ClipOfSeconds("EngineLoop", 1.0), &car.transform());
        s.loop = true;
        s.Play();
        e.Tick();
        // The id is copied while the source is alive, because s is gone by the time the backend is
        // asked about the voice.
        const engine::VoiceId voice = s.voice();
        ASSERT_TRUE(backend->Find(voice)->sounding) << c.what;
        // Drops the start made above, so the single EngineLoop expected later can only come from
        // the next Play().
        audio->TakeReport();

        s.Play();  // started again in the very frame it goes away
        c.remove(s.gameObject());
        e.Tick();
        EXPECT_EQ(backend->Find(voice), nullptr) << c.what << ": voice released";
        EXPECT_TRUE(audio->Sources().empty()) << c.what;

        // The source has already left Sources(), but one last report still carries its final
        // start; the report after that is empty.
        auto report = audio->TakeReport();
        ASSERT_EQ(report.size(), 1u) << c.what << ": listed once more for what it played";
        EXPECT_TRUE(report[0].removed);
        EXPECT_FALSE(report[0].playing);
        EXPECT_EQ(report[0].played, (std::vector<std::string>{"EngineLoop"}));
        EXPECT_TRUE(audio->TakeReport().empty()) << c.what;
    }
}

TEST_F(AudioService, MuteAndMasterVolumeReachOnlyTheBackend) {
    auto& s = Source("Music", ClipOfSeconds("Track1", 10.0));
    s.volume = 0.5f;
    s.Play();
    e.Tick();
    // Finds the voice anew on each call, so every check reads the settings left by the latest
    // Tick().
    auto heard = [&] { return backend->Find(s.voice())->settings.volume; };
    EXPECT_FLOAT_EQ(heard(), 0.5f);

    audio->SetMasterVolume(0.5f);
    e.Tick();
    EXPECT_FLOAT_EQ(heard(), 0.25f);

    audio->SetMuted(true);
    e.Tick();
    EXPECT_FLOAT_EQ(heard(), 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "muted sources go on";
    EXPECT_FLOAT_EQ(audio->TakeReport()[0].volume, 0.5f) << "the console sees the source's own";

    audio->SetMuted(false);
    // The master volume is still 0.5 after the mute, so 7.0 held to 1.0 gives 0.5; unclamped it
    // would give 3.5.
    s.volume = 7.0f;
    s.pitch = 1.5f;
    e.Tick();
    EXPECT_FLOAT_EQ(heard(), 0.5f) << "source volume clamped to 1, times the master";
    EXPECT_FLOAT_EQ(backend->Find(s.voice())->settings.pitch, 1.5f);
}

}  // namespace
