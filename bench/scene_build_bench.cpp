// What it costs to build each scene of the game (splash, garage, and the driving scene with
// the largest level). The process's first build of each is loaded as a player's first
// session loads it (the splash at launch, the others asynchronously, one build step per
// frame while the scene before runs) and also makes the shared assets (synthesised sounds,
// parsed data) that later builds reuse; later builds are measured whole (built at once, as
// at program start) and asynchronously (the longest frame). Figures are milliseconds and
// shares of a 60 Hz frame (16.7 ms); the reference measured in the same run is one steady
// frame of the very scene once it runs. Figures printed; nothing is asserted.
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

}  // namespace

int main() {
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
    all[0].firstMs = all[0].firstFrameMs = BuildNow(game, splash);
    all[1].firstMs = LoadAsync(game, garage, &all[1].firstFrameMs, &frames);  // seeds the store
    game.Execute("store set SelectedLevel " + std::to_string(level));
    all[2].firstMs = LoadAsync(game, gamePlay, &all[2].firstFrameMs, &frames);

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
    std::printf(
        "first: the process's first build, loaded as the game does (it also makes the shared\n"
        "  sounds and data), and its longest frame; build: later builds at once with the\n"
        "  start-up frame, median of %d (max: the slowest); frames/async: an asynchronous\n"
        "  load's frames and its longest one; steady: median frame of the running scene (the\n"
        "  reference); x/16.7: share of one 60 Hz frame (3 frames = 300%%).\n",
        kRepeats);
    return 0;
}
