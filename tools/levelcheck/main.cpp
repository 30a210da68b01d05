// levelcheck: drives every level with every vehicle through the autopilot, headless and
// in-process, and prints one line per run: won or not, time to the finish, metres
// driven, direction changes, the smallest clearance to any obstacle and a hash of the
// run. Exits 1 when a level cannot be won with vehicle 0 or with a vehicle its data says
// it is meant for; other vehicles are listed for information.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/levelcheck/level_run.h"

int main(int argc, char** argv) {
    CLI::App cli{"Drives every level with every vehicle through the autopilot."};
    std::optional<int> onlyVehicle, onlyLevel;
    uint64_t seed = 1;
    cli.add_option("--vehicle", onlyVehicle, "only this vehicle (index, 0 is the first)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--level", onlyLevel, "only this level (number, 1 is the first)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "seed of the engine and the autopilot")
        ->check(CLI::NonNegativeNumber);
    double trace = 0.0;
    cli.add_option("--trace", trace,
                   "every this many seconds, the car's pose and the autopilot's phase on stderr")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(cli, argc, argv);

    engine::Log::SetEchoToStderr(false);
    const int levels = levelcheck::LevelCount();
    const int vehicles = levelcheck::VehicleCount();
    if (onlyLevel && *onlyLevel > levels) {
        std::fprintf(stderr, "levelcheck: there are %d levels\n", levels);
        return 2;
    }
    if (onlyVehicle && *onlyVehicle >= vehicles) {
        std::fprintf(stderr, "levelcheck: there are %d vehicles (0..%d)\n", vehicles, vehicles - 1);
        return 2;
    }

    std::printf("%-5s %-24s %-12s %-5s %-4s %7s %7s %4s %7s %6s %5s  %-16s %s\n", "level", "title",
                "vehicle", "meant", "won", "time s", "path m", "dirs", "clear m", "margin", "plans",
                "hash", "note");
    int mustFail = 0, otherFail = 0, runs = 0;
    for (int level = 0; level < levels; ++level) {
        if (onlyLevel && level != *onlyLevel - 1)
            continue;
        for (int vehicle = 0; vehicle < vehicles; ++vehicle) {
            if (onlyVehicle && vehicle != *onlyVehicle)
                continue;
            levelcheck::RunOptions options;
            options.level = level;
            options.vehicle = vehicle;
            options.seed = seed;
            options.traceSeconds = trace;
            const levelcheck::RunResult r = levelcheck::RunLevel(options);
            engine::Log::TakeLines();
            const bool meant = levelcheck::MeantFor(level, vehicle);
            const bool must = vehicle == 0 || meant;
            ++runs;
            if (!r.won)
                (must ? mustFail : otherFail) += 1;
            std::string note;
            if (r.failed)
                note = "hit an obstacle";
            else if (!r.won)
                note = r.problem.empty() ? "no finish in time (" + r.phase + ")" : r.problem;
            else if (r.replans > 0)
                note = std::to_string(r.replans) + " replan(s)";
            char time[16] = "-";
            if (r.finishTime)
                std::snprintf(time, sizeof time, "%.1f", *r.finishTime);
            char clear[16] = "-";
            if (r.smallestClearance < 1e8f)
                std::snprintf(clear, sizeof clear, "%.2f", r.smallestClearance);
            std::printf(
                "%-5d %-24.24s %-12.12s %-5s %-4s %7s %7.1f %4d %7s %6.2f %5d  %016llx %s\n",
                level + 1, r.title.c_str(), r.vehicleName.c_str(), meant ? "yes" : "no",
                r.won ? "yes" : "NO", time, r.drivenLength, r.directionChanges, clear,
                r.margin < 1e8f ? r.margin : 0.0f, r.plans, static_cast<unsigned long long>(r.hash),
                note.c_str());
            std::fflush(stdout);
        }
    }
    std::printf(
        "%d run(s): %d not won where they must be, %d not won by vehicles the levels "
        "are not meant for\n",
        runs, mustFail, otherFail);
    return mustFail > 0 ? 1 : 0;
}
