// What it costs to build each scene of the game (splash, garage, and the driving scene with
// the largest level). The process's first build of each is loaded as a player's first
// session loads it: the splash at launch, on show for its 3 s (while it prebuilds the
// game's sounds, a slice per frame) until it starts the garage's load itself, then the
// driving scene; the loads are asynchronous, one build step per frame while the scene
// before runs. First builds also make the shared assets (parsed data, meshes, any sound
// not prebuilt) that later builds reuse. Later builds are measured whole (built at once,
// as at program start) and asynchronously (the longest frame). Figures are milliseconds
// and shares of a 60 Hz frame (16.7 ms); the reference measured in the same run is one
// steady frame of the very scene once it runs. Figures printed; nothing is asserted.
//
// --no-splash loads the garage right after the splash's first frame instead, as console
// scripts and tests that skip the splash do: the sounds are then made during the loads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_game.h"
#include "content/audio/sound_bank.h"
#include "content/audio/sounds.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/engine.h"
#include "game/startup/scene_list.h"
#include "game/startup/splash_activity.h"

namespace {

using spoton_bench::BenchGame;
using spoton_bench::kFrameBudgetMs;
using spoton_bench::Milliseconds;

constexpr int kRepeats = 20;        // later builds measured per scene
constexpr int kSteadyFrames = 120;  // frames of the running scene for its reference

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Figures {
    std::string scene;
    double firstMs = 0;        // the process's first build, with the shared assets, ms
    double firstFrameMs = 0;   // the longest frame of that first build, ms
    double medianMs = 0;       // later builds: the whole build at once, median, ms
    double maxMs = 0;          // later builds: the slowest, ms
    int asyncFrames = 0;       // frames an asynchronous load takes, to the start-up frame
    double asyncFrameMs = 0;   // the longest single frame of that load, ms
    double steadyFrameMs = 0;  // one frame of the scene once it runs, median, ms
};

// Builds at once and runs the first frame (the scene's start-up), as a load does.
double BuildNow(BenchGame& game, int index) {
    return Milliseconds([&] {
        game.engine().scenes().LoadNow(index);
        game.Tick();
    });
}

// Loads asynchronously, as the game does, up to and with the scene's start-up frame.
// Returns the total; `longest` gets the longest frame and `frames` the count.
double LoadAsync(BenchGame& game, int index, double* longest, int* frames) {
    auto op = game.engine().scenes().LoadAsync(index);
    double total = 0;
    *longest = 0;
    *frames = 0;
    bool startUp = false;
    while (op && !startUp) {
        startUp = op->isDone();  // the frame after the switch runs the start-up
        const double ms = Milliseconds([&] { game.Tick(); });
        total += ms;
        *longest = std::max(*longest, ms);
        ++*frames;
    }
    return total;
}

void Measure(BenchGame& game, int index, Figures& f) {
    std::vector<double> builds;
    for (int i = 0; i < kRepeats; ++i)
        builds.push_back(BuildNow(game, index));
    f.medianMs = Median(builds);
    f.maxMs = *std::max_element(builds.begin(), builds.end());
    LoadAsync(game, index, &f.asyncFrameMs, &f.asyncFrames);
    std::vector<double> frames;
    for (int i = 0; i < kSteadyFrames; ++i)
        frames.push_back(Milliseconds([&] { game.Tick(); }));
    f.steadyFrameMs = Median(frames);
}

// Runs the splash as a player sees it, from its start-up frame on, until it starts the
// garage's load; then that load, up to and with the garage's start-up frame. The splash's
// frame times go to `splashFrames`.
double ShowSplashThenLoadGarage(BenchGame& game, std::vector<double>* splashFrames, double* longest,
                                int* frames) {
    auto& scenes = game.engine().scenes();
    double total = 0;
    *longest = 0;
    *frames = 0;
    auto loadFrame = [&] {
        const double ms = Milliseconds([&] { game.Tick(); });
        total += ms;
        *longest = std::max(*longest, ms);
        ++*frames;
    };
    // Twice the splash's time: a bound, should its controller never move on.
    const int limit = int(2 * game::SplashActivity::kSplashSeconds * 60);
    for (int i = 0; i < limit && !scenes.loading(); ++i) {
        const double ms = Milliseconds([&] { game.Tick(); });
        if (scenes.loading()) {  // this frame started the load (and ran its first step)
            total += ms;
            *longest = ms;
            *frames = 1;
        } else {
            splashFrames->push_back(ms);
        }
    }
    while (scenes.loading())
        loadFrame();
    loadFrame();  // the garage's start-up
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const bool noSplash = argc > 1 && std::string(argv[1]) == "--no-splash";
    if (argc > 2 || (argc == 2 && !noSplash)) {
        std::fprintf(stderr, "usage: scene_build_bench [--no-splash]\n");
        return 2;
    }
    BenchGame game;
    auto& scenes = game.engine().scenes();
    const int splash = game::scenes::kSplashBuildIndex;
    const int garage = game::scenes::kGarageBuildIndex;
    const int gamePlay = scenes.BuildIndexOf(game::scenes::kGamePlayName);
    const int level = BenchGame::HeaviestLevel();

    std::vector<Figures> all(3);
    all[0].scene = "Splash";
    all[1].scene = "Garage";
    all[2].scene = "GamePlay (level " + std::to_string(level + 1) + ")";
    int frames = 0;
    std::vector<double> splashFrames;  // the splash on show, after its start-up frame
    all[0].firstMs = all[0].firstFrameMs = BuildNow(game, splash);
    content::SoundBank& sounds = content::SoundBank::Of(game.engine());
    const int readyBeforeGarage = sounds.readyCount();
    if (noSplash)
        all[1].firstMs = LoadAsync(game, garage, &all[1].firstFrameMs, &frames);
    else
        all[1].firstMs =
            ShowSplashThenLoadGarage(game, &splashFrames, &all[1].firstFrameMs, &frames);
    // (the garage's start-up seeds the store)
    game.Execute("store set SelectedLevel " + std::to_string(level));
    const int onDemandBeforeDriving = sounds.madeOnDemand();
    all[2].firstMs = LoadAsync(game, gamePlay, &all[2].firstFrameMs, &frames);
    const int onDemand = sounds.madeOnDemand();

    Measure(game, splash, all[0]);
    Measure(game, garage, all[1]);
    Measure(game, gamePlay, all[2]);

    std::printf("%-20s %9s %9s %9s %7s %7s %8s %8s %9s %9s %9s\n", "scene", "first ms", "1st frame",
                "build ms", "max ms", "frames", "async", "steady", "first/16.7", "build/16.7",
                "build/steady");
    for (const Figures& f : all) {
        std::printf("%-20s %9.2f %9.2f %9.2f %7.2f %7d %8.2f %8.3f %9.0f%% %9.0f%% %8.0fx\n",
                    f.scene.c_str(), f.firstMs, f.firstFrameMs, f.medianMs, f.maxMs, f.asyncFrames,
                    f.asyncFrameMs, f.steadyFrameMs, 100.0 * f.firstMs / kFrameBudgetMs,
                    100.0 * f.medianMs / kFrameBudgetMs,
                    f.steadyFrameMs > 0 ? f.medianMs / f.steadyFrameMs : 0.0);
    }
    const int clips = int(content::Sounds::Names().size());
    if (noSplash) {
        std::printf(
            "first builds WITHOUT the splash (--no-splash): the garage loaded after the\n"
            "  splash's first frame, as console scripts and tests do; sounds made during\n"
            "  the loads: %d of %d (%d by the garage, %d by the driving scene)\n",
            onDemand, clips, onDemandBeforeDriving, onDemand - onDemandBeforeDriving);
    } else {
        double longest = 0, sum = 0;
        for (double ms : splashFrames) {
            longest = std::max(longest, ms);
            sum += ms;
        }
        std::printf(
            "first builds as a player sees them: the splash on show for %zu frames (%.1f s)\n"
            "  after its start-up frame, before it loads the garage; the sounds prebuilt a\n"
            "  slice per frame, %d slices. The splash's frames: %.1f ms in all, longest\n"
            "  %.2f ms, median %.3f ms. Sounds made during the loads: %d of %d (made after\n"
            "  the splash's start-up frame: %d)\n",
            splashFrames.size(), double(splashFrames.size()) / 60.0, sounds.prebuildSteps(), sum,
            longest, Median(splashFrames), onDemand, clips, readyBeforeGarage);
    }
    std::printf(
        "first: the process's first build, loaded as the game does (it also makes the shared\n"
        "  data and meshes), and its longest frame; build: later builds at once with the\n"
        "  start-up frame, median of %d (max: the slowest); frames/async: an asynchronous\n"
        "  load's frames and its longest one; steady: median frame of the running scene (the\n"
        "  reference); x/16.7: share of one 60 Hz frame (3 frames = 300%%).\n",
        kRepeats);

    // The windowed game's first play of each clip: the mixer backend converts it to the
    // device's format (SDL's dummy driver, so no sound card is needed). Once as if nothing
    // had been prepared, once after the clips were handed over for conversion ahead of
    // time and 3 s passed (the splash's time on show), as the game does.
    for (const bool prepared : {false, true}) {
        auto mixer = engine::MixerAudioBackend::Open("dummy");
        if (!mixer) {
            std::printf("first play through the mixer: no mixer could be opened\n");
            break;
        }
        if (prepared) {
            for (std::string_view name : content::Sounds::PrebuildOrder())
                mixer->Prepare(sounds.Get(name));
            std::this_thread::sleep_for(std::chrono::seconds(3));
        }
        double longest = 0, sum = 0;
        std::string longestName;
        engine::VoiceId voice = 1;
        for (std::string_view name : content::Sounds::Names()) {
            const engine::ClipRef clip = sounds.Get(name);
            const double ms = spoton_bench::Milliseconds([&] { mixer->Start(voice, clip, {}); });
            mixer->Stop(voice);
            mixer->Release(voice);
            ++voice;
            sum += ms;
            if (ms > longest) {
                longest = ms;
                longestName = std::string(name);
            }
        }
        std::printf(
            "first play through the mixer (%d Hz, %d channels), %s: %d clips,\n"
            "  %.1f ms in all; the longest %.2f ms (%s), in the frame that starts it\n",
            mixer->deviceRate(), mixer->deviceChannels(),
            prepared ? "converted ahead (as after the splash)" : "converted at first play", clips,
            sum, longest, longestName.c_str());
    }
    return 0;
}
