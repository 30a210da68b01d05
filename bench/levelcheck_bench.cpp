// What the autopilot costs: every level driven with every vehicle (or one, --vehicle N),
// one run at a time in this process (one core), headless with the plans made within the
// physics step. Per level: the longest single plan of any vehicle and the planning time
// of all its runs, the whole runs' time and how much faster than the game clock the runs
// went (game seconds to the level-complete panel over wall seconds). Then the run with the
// longest plan twice more as the window plays it, plans on the worker thread and frames
// paced at 60 Hz: headless (the frame's game work only), then in the game's own window on
// SDL's off-screen driver when one can be opened (`autopilot on` through the console, and
// each frame's events, step and drawing), with the longest frame of each.
// Figures printed, nothing asserted.
// Options: --vehicle N, --repeat N (runs per level and vehicle; the fastest counts),
// --window LEVEL VEHICLE (1-based level, 0-based vehicle: only the windowed run of those).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/game_window.h"
#include "content/data/vehicle_data.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "game/autopilot/autopilot.h"
#include "game/level/game_manager.h"
#include "game/progress/progress_store.h"
#include "tools/levelcheck/level_run.h"

namespace {

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The level (0-based) with the vehicle in the game's window on the off-screen driver, as a
// player's `autopilot on` drives it: frames paced at 60 Hz, each frame's events, step and
// drawing timed on their own, until the level-complete panel (or two minutes of frames, or
// two minutes of the wall clock where the drawing is slow).
void RunInWindow(int level, int vehicle) {
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    app::GameWindow window;
    std::string error;
    if (!window.Open(false, &error)) {
        std::printf("level %d in the window: not measured (no window: %s)\n", level + 1,
                    error.c_str());
        return;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "spoton-levelcheck-bench-window";
    std::filesystem::remove_all(dir);
    app::GameOptions options;
    options.dataDir = dir;
    options.noAdFill = true;
    bool open = true;
    app::GameApp* game = nullptr;
    // The console's own frames (`wait`, `load`): as the window runner makes them.
    app::GameApp app(options, [&] {
        open = window.PollEvents(game->engine().world()) && open;
        game->engine().Tick(engine::Engine::kHeadlessFrameNanos);
        window.Draw(game->engine().world());
    });
    game = &app;
    if (window.renderer())
        app.engine().ProvideExternal<engine::Renderer>(window.renderer());
    app.engine().Get<engine::FullScreenAds>().SetAutoFinish(true);
    app.Launch();
    app.console().Execute("wait 3.2");
    {
        game::ProgressStore store(app.engine().Get<engine::Prefs>());
        store.SetInt(game::ProgressStore::kSelectedLevel, level);
        store.SetInt(game::ProgressStore::kSelectedCar, vehicle);
    }
    app.console().Execute("load GamePlay");
    app.console().Execute("wait 0.5");
    const auto answer = app.console().Execute("autopilot on");
    game::GameManager* gm = game::GameManager::Instance(app.engine());
    game::Autopilot* pilot = gm ? gm->gameObject().GetComponent<game::Autopilot>() : nullptr;
    if (!gm || !pilot) {
        std::printf("level %d in the window: not measured (%s)\n", level + 1,
                    answer ? answer->c_str() : "no driving scene");
        return;
    }
    double longest = 0.0, longestStep = 0.0, longestDraw = 0.0, longestPlanning = 0.0;
    double stepSum = 0.0, drawSum = 0.0;
    int frames = 0, planningFrames = 0;
    bool won = false;
    const Clock::time_point began = Clock::now();
    for (; frames < 120 * 60 && open; ++frames) {
        const Clock::time_point start = Clock::now();
        open = window.PollEvents(app.engine().world());
        const Clock::time_point stepStart = Clock::now();
        app.engine().Tick(engine::Engine::kHeadlessFrameNanos);
        const double step = MsSince(stepStart);
        const Clock::time_point drawStart = Clock::now();
        window.Draw(app.engine().world());
        const double draw = MsSince(drawStart);
        const double whole = MsSince(start);
        const auto phase = pilot->phase();
        const bool planning =
            phase == game::Autopilot::Phase::Plan || phase == game::Autopilot::Phase::Wait;
        longest = std::max(longest, whole);
        longestStep = std::max(longestStep, step);
        longestDraw = std::max(longestDraw, draw);
        stepSum += step;
        drawSum += draw;
        if (planning) {
            ++planningFrames;
            longestPlanning = std::max(longestPlanning, whole);
        }
        if (gm->LevelCompleted && gm->LevelCompleted->activeSelf()) {
            won = true;
            break;
        }
        if (MsSince(began) > 120e3)
            break;
        std::this_thread::sleep_until(
            began + std::chrono::nanoseconds((frames + 1) * engine::Engine::kHeadlessFrameNanos));
    }
    const double n = std::max(frames, 1);
    const auto& vehicles = content::LoadAllVehicles();
    std::printf(
        "level %d with the %s in the window (off-screen driver), `autopilot on`: %s after %d "
        "frames; longest frame %.2f ms (events, step and drawing; a frame is 16.7), longest "
        "step %.2f ms (mean %.2f), longest drawing %.2f ms (mean %.2f); %d frames while the "
        "plan was made on the worker thread, the longest %.2f ms\n",
        level + 1,
        vehicle >= 0 && vehicle < int(vehicles.size()) ? vehicles[std::size_t(vehicle)].name.c_str()
                                                       : "?",
        won ? "won" : "NOT won", frames, longest, longestStep, stepSum / n, longestDraw,
        drawSum / n, planningFrames, longestPlanning);
    app.console().Execute("quit");
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> onlyVehicle;
    int repeat = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--vehicle") == 0) {
            onlyVehicle = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--repeat") == 0) {
            repeat = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 2 < argc) {
            engine::Log::SetEchoToStderr(false);
            RunInWindow(std::atoi(argv[i + 1]) - 1, std::atoi(argv[i + 2]));
            return 0;
        }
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
    RunInWindow(worstLevel, worstVehicle);
    return 0;
}
