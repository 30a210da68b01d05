// What the autopilot costs: every level driven with every vehicle (or one, --vehicle N),
// one run at a time in this process (one core), headless with the plans made within the
// physics step. Per level: the longest single plan of any vehicle and the planning time
// of all its runs, the whole runs' time and how much faster than the game clock the runs
// went (game seconds to the level-complete panel over wall seconds). Then the run with the
// longest plan once more as the window plays it: plans on the worker thread, frames paced
// at 60 Hz, and the longest frame's work while it plans. Figures printed, nothing asserted.
// Options: --vehicle N, --repeat N (runs per level and vehicle; the fastest counts).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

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
    std::optional<int> onlyVehicle;
    int repeat = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--vehicle") == 0)
            onlyVehicle = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    engine::Log::SetEchoToStderr(false);
    std::printf("%-5s %-24s %5s %12s %-12s %9s %9s %8s %9s\n", "level", "title", "runs",
                "longest ms", "(vehicle)", "plan ms", "run ms", "plan %", "x game");
    double totalRun = 0.0, totalPlan = 0.0, totalGame = 0.0, worst = 0.0;
    int worstLevel = 0, worstVehicle = 0, notWon = 0;
    const int levels = levelcheck::LevelCount();
    const int vehicles = levelcheck::VehicleCount();
    for (int level = 0; level < levels; ++level) {
        double levelRun = 0.0, levelPlan = 0.0, levelGame = 0.0, longest = 0.0;
        std::string title, longestBy;
        int longestVehicle = 0;
        int runs = 0;
        for (int vehicle = 0; vehicle < vehicles; ++vehicle) {
            if (onlyVehicle && vehicle != *onlyVehicle)
                continue;
            double bestRun = std::numeric_limits<double>::max(), plan = 0.0, game = 0.0,
                   longestHere = 0.0;
            for (int r = 0; r < repeat; ++r) {
                levelcheck::RunOptions options;
                options.level = level;
                options.vehicle = vehicle;
                options.profileClock = Now;
                const int64_t began = Now();
                const levelcheck::RunResult result = levelcheck::RunLevel(options);
                const double ms = double(Now() - began) / 1e6;
                engine::Log::TakeLines();
                if (!result.won && r == 0)
                    ++notWon;
                if (ms < bestRun) {
                    bestRun = ms;
                    plan = double(result.planNanos) / 1e6;
                    longestHere = double(result.longestPlanNanos) / 1e6;
                    // Game time of the run: to the finish, then the 10 s win sequence.
                    game = result.finishTime.value_or(options.limitSeconds) + 10.0;
                }
                title = result.title;
                if (longestHere > longest) {
                    longest = longestHere;
                    longestBy = result.vehicleName;
                    longestVehicle = vehicle;
                }
            }
            levelRun += bestRun;
            levelPlan += plan;
            levelGame += game;
            ++runs;
        }
        totalRun += levelRun;
        totalPlan += levelPlan;
        totalGame += levelGame;
        if (longest > worst) {
            worst = longest;
            worstLevel = level;
            worstVehicle = longestVehicle;
        }
        std::printf("%-5d %-24.24s %5d %12.1f %-12.12s %9.1f %9.1f %7.1f%% %9.0f\n", level + 1,
                    title.c_str(), runs, longest, longestBy.c_str(), levelPlan, levelRun,
                    100.0 * levelPlan / levelRun, 1000.0 * levelGame / levelRun);
    }
    std::printf("%-5s %-24s %5s %12.1f %-12s %9.1f %9.1f %7.1f%% %9.0f\n", "all", "", "", worst, "",
                totalPlan, totalRun, 100.0 * totalPlan / totalRun, 1000.0 * totalGame / totalRun);
    std::printf(
        "longest single plan: %.1f ms (level %d); whole levels through the autopilot %.0fx "
        "faster than the game clock; %d run(s) not won\n",
        worst, worstLevel + 1, 1000.0 * totalGame / totalRun, notWon);

    // The hardest plan once more as the window makes it: on the worker thread, with the
    // frames paced at 60 Hz.
    levelcheck::RunOptions options;
    options.level = worstLevel;
    options.vehicle = worstVehicle;
    options.planInBackground = true;
    options.paceSpeed = 1.0;
    const levelcheck::RunResult r = levelcheck::RunLevel(options);
    engine::Log::TakeLines();
    std::printf(
        "level %d with the %s, planning on the worker thread at 60 Hz: %s; longest "
        "frame %.2f ms (a frame is 16.7)\n",
        worstLevel + 1, r.vehicleName.c_str(), r.won ? "won" : "NOT won",
        double(r.longestFrameNanos) / 1e6);
    return 0;
}
