// How long the level checker takes: every level driven by the autopilot with vehicle 0,
// headless and in-process, timed whole, with the share of that time spent planning.
// Figures printed, nothing asserted. Options: --vehicle N, --repeat N (runs per level;
// the fastest counts).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "tools/levelcheck/level_run.h"

namespace {

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    int vehicle = 0, repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--vehicle") == 0)
            vehicle = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    engine::Log::SetEchoToStderr(false);
    std::printf("%-5s %-24s %9s %9s %9s %7s %8s\n", "level", "title", "run ms", "plan ms",
                "drive ms", "plan %", "game s");
    double totalRun = 0.0, totalPlan = 0.0, totalGame = 0.0;
    const int levels = levelcheck::LevelCount();
    for (int level = 0; level < levels; ++level) {
        double bestRun = std::numeric_limits<double>::max(), plan = 0.0, game = 0.0;
        std::string title;
        for (int r = 0; r < repeat; ++r) {
            levelcheck::RunOptions options;
            options.level = level;
            options.vehicle = vehicle;
            options.profileClock = Now;
            const int64_t began = Now();
            const levelcheck::RunResult result = levelcheck::RunLevel(options);
            const double ms = double(Now() - began) / 1e6;
            engine::Log::TakeLines();
            if (ms < bestRun) {
                bestRun = ms;
                plan = double(result.planNanos) / 1e6;
                game = result.finishTime.value_or(options.limitSeconds) + 10.0;
            }
            title = result.title;
        }
        totalRun += bestRun;
        totalPlan += plan;
        totalGame += game;
        std::printf("%-5d %-24.24s %9.1f %9.1f %9.1f %6.1f%% %8.1f\n", level + 1, title.c_str(),
                    bestRun, plan, bestRun - plan, 100.0 * plan / bestRun, game);
    }
    std::printf("%-5s %-24s %9.1f %9.1f %9.1f %6.1f%% %8.1f\n", "all", "", totalRun, totalPlan,
                totalRun - totalPlan, 100.0 * totalPlan / totalRun, totalGame);
    std::printf("per level: %.1f ms on average; %.0fx faster than the game clock\n",
                totalRun / levels, 1000.0 * totalGame / totalRun);
    return 0;
}
