// levelcheck: drives every level with every vehicle through the autopilot, headless, and
// prints one line per run: won or not, time to the finish, the level's par and the stars
// the win earned (with the share of the car in the bay and its heading error), metres
// driven, direction changes, the smallest clearance to any obstacle and a hash of the run.
// Any owned car may be driven on any open level, and every car must be able to earn the
// time star, so every run must be won within the level's par: the exit status is 1 when
// one is not. Runs go to worker processes, one per core (--jobs N), each run in a fresh
// process of its own, and the table is printed in level order whatever order they finish
// in. With --par, a table follows of each level's slowest car and the par it suggests
// (ParFromAutopilotTime in game/level/star_rating.h), beside the par its data holds.
// The "parked" column says whether a win also earned the parking star (the car in the bay
// and square to it as it reached the finish); the last line counts the wins that did not,
// and a win that did not fails the run too: every car must be able to earn every star.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content/data/level_data.h"
#include "engine/core/log.h"
#include "game/level/star_rating.h"
#include "tools/levelcheck/level_run.h"
#include "tools/levelcheck/parallel_runs.h"

namespace {

// A won run slower than the level's par (in whole seconds, as the player is shown it).
bool OverPar(const levelcheck::RunResult& r) {
    return r.won && game::WholeSeconds(r.winTime) > r.par;
}

// A won run that earned the parking star: the car stood in the bay, square to its line,
// as it reached the finish.
bool Parked(const levelcheck::RunResult& r) {
    game::WinMeasure m;
    m.inBay = r.winInBay;
    m.headingDegrees = r.winHeading;
    return r.won && r.stars > 0 && game::RateWin(m).parked;
}

// Each level's slowest won run and the par it suggests, beside the par in the data.
void PrintPars(const std::vector<levelcheck::RunResult>& results) {
    const auto& levels = content::LoadAllLevels();
    std::vector<const levelcheck::RunResult*> slowest(levels.size(), nullptr);
    std::vector<bool> lost(levels.size(), false);
    for (const levelcheck::RunResult& r : results) {
        if (r.level < 0 || r.level >= int(levels.size()))
            continue;
        const std::size_t i = std::size_t(r.level);
        if (!r.won)
            lost[i] = true;
        else if (!slowest[i] || r.winTime > slowest[i]->winTime)
            slowest[i] = &r;
    }
    std::printf("\npar: the slowest car's time + 25 %%, rounded up to whole 5 s\n");
    std::printf("%-22s %-12s %7s %5s %9s\n", "file", "slowest", "time s", "par", "suggested");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const levelcheck::RunResult* r = slowest[i];
        if (!r)
            continue;
        const int suggested = game::ParFromAutopilotTime(r->winTime);
        std::printf("%-22s %-12.12s %7.1f %5d %9d%s\n", levels[i].file.c_str(),
                    r->vehicleName.c_str(), r->winTime, levels[i].par, suggested,
                    lost[i]                      ? "  (not every car won: from the winners only)"
                    : suggested != levels[i].par ? "  *"
                                                 : "");
    }
}

void PrintHeader() {
    std::printf(
        "%-5s %-24s %-12s %-4s %7s %5s %5s %6s %6s %-6s %7s %4s %7s %6s %5s %8s %8s  %-16s "
        "%s\n",
        "level", "title", "vehicle", "won", "time s", "par", "stars", "in bay", "head \xC2\xB0",
        "parked", "path m", "dirs", "clear m", "margin", "plans", "plan ms", "frame ms", "hash",
        "note");
}

void PrintRow(const levelcheck::RunResult& r) {
    std::string note;
    if (!r.crash.empty())
        note = r.crash;
    else if (r.failed)
        note = "hit an obstacle";
    else if (!r.won)
        note = r.problem.empty() ? "no finish in time (" + r.phase + ")" : r.problem;
    else if (r.replans > 0)
        note = std::to_string(r.replans) + " replan(s)";
    if (r.won && r.gateWaits > 0)
        note += (note.empty() ? "" : ", ") + std::to_string(r.gateWaits) + " gate wait(s)";
    if (OverPar(r))
        note += std::string(note.empty() ? "" : ", ") + "over par";
    char time[16] = "-";
    if (r.won)
        std::snprintf(time, sizeof time, "%.1f", r.winTime);
    char stars[16] = "-", inBay[16] = "-", heading[16] = "-";
    if (r.won && r.stars > 0) {
        std::snprintf(stars, sizeof stars, "%d", r.stars);
        std::snprintf(inBay, sizeof inBay, "%.2f", r.winInBay);
        std::snprintf(heading, sizeof heading, "%.1f", r.winHeading);
    }
    char clear[16] = "-";
    if (r.smallestClearance < 1e8f)
        std::snprintf(clear, sizeof clear, "%.2f", r.smallestClearance);
    std::printf(
        "%-5d %-24.24s %-12.12s %-4s %7s %5d %5s %6s %6s %-6s %7.1f %4d %7s %6.2f %5d %8.0f %8.1f  "
        "%016llx "
        "%s\n",
        r.level + 1, r.title.c_str(), r.vehicleName.c_str(), r.won ? "yes" : "NO", time, r.par,
        stars, inBay, heading,
        !r.won      ? "-"
        : Parked(r) ? "yes"
                    : "no",
        r.drivenLength, r.directionChanges, clear, r.margin < 1e8f ? r.margin : 0.0f, r.plans,
        double(r.planNanos) / 1e6, double(r.longestFrameNanos) / 1e6,
        static_cast<unsigned long long>(r.hash), note.c_str());
    std::fflush(stdout);
}

}  // namespace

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
                   "every this many seconds, the car's pose and the autopilot's phase on stderr "
                   "(runs in this process, one at a time)")
        ->check(CLI::NonNegativeNumber);
    int jobs = levelcheck::UsableCores();
    cli.add_option("--jobs,-j", jobs,
                   "runs at a time, each in a worker process of its own (default: one per core; "
                   "1 runs them in this process)")
        ->check(CLI::Range(1, 256));
    bool pars = false;
    cli.add_flag("--par", pars,
                 "after the table, each level's slowest car and the par its time suggests "
                 "(marked * where the level's data holds another)");
    bool background = false;
    cli.add_flag("--background", background,
                 "plan on a worker thread while the frames go on at 60 Hz of real time, as "
                 "the window does (slow; the hashes then depend on how soon each plan comes)");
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

    std::vector<levelcheck::RunOptions> runs;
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
            options.planInBackground = background;
            options.paceSpeed = background ? 1.0 : 0.0;
            options.profileClock = [] {
                return int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
            };
            runs.push_back(options);
        }
    }
    if (trace > 0.0)
        jobs = 1;

    const auto began = std::chrono::steady_clock::now();
    PrintHeader();
    int notWon = 0, overPar = 0, notParked = 0;
    std::vector<levelcheck::RunResult> results;
    // The levels' trend, ten at a time: how near the cars come to things and how often
    // they change direction (the levels get harder as they go on, with rests between).
    struct Stretch {
        int runs = 0;
        double clearance = 0.0;
        int directionChanges = 0;
    };
    std::vector<Stretch> stretches(std::size_t(levels + 9) / 10);
    levelcheck::RunAll(runs, jobs, [&](const levelcheck::RunResult& r) {
        if (!r.won)
            ++notWon;
        if (OverPar(r))
            ++overPar;
        if (r.won && !Parked(r))
            ++notParked;
        PrintRow(r);
        results.push_back(r);
        Stretch& s = stretches[std::size_t(r.level / 10)];
        if (r.won && r.smallestClearance < 1e8f) {
            ++s.runs;
            s.clearance += r.smallestClearance;
            s.directionChanges += r.directionChanges;
        }
    });
    for (std::size_t i = 0; i < stretches.size(); ++i)
        if (stretches[i].runs > 0)
            std::printf(
                "levels %zu-%zu: clearance %.2f m, direction changes %.2f (means of %d won "
                "run(s))\n",
                i * 10 + 1, std::min(i * 10 + 10, std::size_t(levels)),
                stretches[i].clearance / stretches[i].runs,
                double(stretches[i].directionChanges) / stretches[i].runs, stretches[i].runs);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (pars)
        PrintPars(results);
    std::printf(
        "%zu run(s): %d not won, %d over par, %d won but not parked; %.1f s with %d job(s)\n",
        runs.size(), notWon, overPar, notParked, seconds, jobs);
    return notWon > 0 || overPar > 0 || notParked > 0 ? 1 : 0;
}
