// What it costs to build each scene of the game (splash, garage, and the driving scene with
// the largest level): the whole build at once (as at program start), and the longest frame
// of an asynchronous load (one build step per frame, as the game loads while a scene runs).
// Figures are milliseconds and shares of a 60 Hz frame (16.7 ms); the reference measured in
// the same run is one steady frame of the very scene once it runs. The first build of the
// process is shown apart: it also makes the shared assets (synthesised sounds, parsed data)
// that later builds reuse. Figures printed; nothing is asserted.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/startup/scene_list.h"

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
    double firstMs = 0;        // first build in the process, with the shared assets
    double medianMs = 0;       // later builds: the whole build at once, median
    double maxMs = 0;          // later builds: slowest
    double asyncFrameMs = 0;   // longest single frame of an asynchronous load
    int asyncFrames = 0;       // frames the asynchronous load took
    double steadyFrameMs = 0;  // one frame of the scene once it runs, median
};

// Builds at once and runs the first frame (the scene's start-up), as a load does.
double BuildNow(BenchGame& game, int index) {
    return Milliseconds([&] {
        game.engine().scenes().LoadNow(index);
        game.Tick();
    });
}

void Measure(BenchGame& game, int index, Figures& f) {
    auto& scenes = game.engine().scenes();
    std::vector<double> builds;
    for (int i = 0; i < kRepeats; ++i)
        builds.push_back(BuildNow(game, index));
    f.medianMs = Median(builds);
    f.maxMs = *std::max_element(builds.begin(), builds.end());

    auto op = scenes.LoadAsync(index);
    while (op && !op->isDone()) {
        f.asyncFrameMs = std::max(f.asyncFrameMs, Milliseconds([&] { game.Tick(); }));
        ++f.asyncFrames;
    }
    f.asyncFrameMs = std::max(f.asyncFrameMs, Milliseconds([&] { game.Tick(); }));  // start-up

    std::vector<double> frames;
    for (int i = 0; i < kSteadyFrames; ++i)
        frames.push_back(Milliseconds([&] { game.Tick(); }));
    f.steadyFrameMs = Median(frames);
}

}  // namespace

int main() {
    BenchGame game;
    auto& scenes = game.engine().scenes();
    const int garage = game::scenes::kGarageBuildIndex;
    const int gamePlay = scenes.BuildIndexOf(game::scenes::kGamePlayName);
    const int level = BenchGame::HeaviestLevel();

    std::vector<Figures> all(3);
    all[0].scene = "Splash";
    all[1].scene = "Garage";
    all[2].scene = "GamePlay (level " + std::to_string(level + 1) + ")";
    all[0].firstMs = BuildNow(game, game::scenes::kSplashBuildIndex);
    all[1].firstMs = BuildNow(game, garage);  // seeds the store on its first run
    game.Execute("store set SelectedLevel " + std::to_string(level));
    all[2].firstMs = BuildNow(game, gamePlay);

    Measure(game, game::scenes::kSplashBuildIndex, all[0]);
    Measure(game, garage, all[1]);
    Measure(game, gamePlay, all[2]);

    std::printf("%-22s %10s %10s %10s %8s %13s %8s %12s %12s\n", "scene", "first ms", "build ms",
                "max ms", "frames", "async max ms", "steady", "build/16.7", "build/steady");
    for (const Figures& f : all) {
        std::printf("%-22s %10.2f %10.2f %10.2f %8d %13.2f %8.3f %11.0f%% %11.0fx\n",
                    f.scene.c_str(), f.firstMs, f.medianMs, f.maxMs, f.asyncFrames, f.asyncFrameMs,
                    f.steadyFrameMs, 100.0 * f.medianMs / kFrameBudgetMs,
                    f.steadyFrameMs > 0 ? f.medianMs / f.steadyFrameMs : 0.0);
    }
    std::printf(
        "first: first build in the process (makes the shared sounds and data);\n"
        "build: later builds at once incl. the start-up frame, median of %d (max: "
        "slowest);\nasync max: longest frame of an asynchronous load over `frames` "
        "frames;\nsteady: median frame of the running scene (the reference); "
        "build/16.7: share of a 60 Hz frame.\n",
        kRepeats);
    return 0;
}
