// What the autopilot costs: every level driven with every vehicle (or one, --vehicle N),
// one run at a time in this process (one core), headless with the plans made within the
// physics step. Per level: the longest single plan of any vehicle and the planning time
// of all its runs, the whole runs' time and how much faster than the game clock the runs
// went (game seconds to the level-complete panel over wall seconds). Then the run with the
// longest plan again as the window plays it, plans on the worker thread and frames paced at
// 60 Hz: headless (the frame's game work only), then in the game's own window on SDL's
// off-screen driver when one can be opened (`autopilot on` through the console, and each
// frame's events, step and drawing), at the window's own size and at 480 x 270: the
// longest frame, the longest frame's work without its drawing, and the same for the frames
// that made, waited for or took over a plan.
// Figures printed, nothing asserted.
// Options: --vehicle N, --repeat N (runs per level and vehicle; the fastest counts),
// --window LEVEL VEHICLE [W H] (1-based level, 0-based vehicle, the window's size in
// points: only the windowed run of those).
#include <SDL.h>
#include <time.h>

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
#include "engine/ui/design_screen.h"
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

// This thread's CPU time, ms: what its work cost, without the time it waited for a core
// (the machine is shared).
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// One frame in the window, timed in its parts (ms), and what the autopilot was doing.
struct WindowFrame {
    double events = 0.0, step = 0.0, draw = 0.0;
    double stepCpu = 0.0;    // the step's CPU time on this thread
    bool planning = false;   // the plan was made, waited for or handed over in it
    int index = 0;           // frames since `autopilot on`
    const char* phase = "";  // the autopilot's phase after it
    double game() const { return events + step; }  // the frame's own work, the drawing aside
    double whole() const { return events + step + draw; }
};

// The level (0-based) with the vehicle in the game's window on the off-screen driver, as a
// player's `autopilot on` drives it: frames paced at 60 Hz, each frame's events, step and
// drawing timed on their own, until the level-complete panel (or two minutes of frames, or
// two minutes of the wall clock where the drawing is slow). `width` x `height`: the
// window's size in points (0: as it opens, 1280 x 720).
void RunInWindow(int level, int vehicle, int width, int height) {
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
    engine::Vec2 drawn(1280.0f, 720.0f);
    if (width > 0 && height > 0)
        drawn = window.Resize(width, height, engine::DesignScreen::Of(app.engine()));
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
    using Phase = game::Autopilot::Phase;
    const auto planning = [](Phase p) { return p == Phase::Plan || p == Phase::Wait; };
    std::vector<WindowFrame> frames;
    bool won = false, handedOver = false;
    const Clock::time_point began = Clock::now();
    while (int(frames.size()) < 120 * 60 && open) {
        WindowFrame f;
        const Phase before = pilot->phase();
        const Clock::time_point start = Clock::now();
        open = window.PollEvents(app.engine().world());
        f.events = MsSince(start);
        const Clock::time_point stepStart = Clock::now();
        const double cpuStart = ThreadCpuMs();
        app.engine().Tick(engine::Engine::kHeadlessFrameNanos);
        f.stepCpu = ThreadCpuMs() - cpuStart;
        f.step = MsSince(stepStart);
        const Clock::time_point drawStart = Clock::now();
        window.Draw(app.engine().world());
        f.draw = MsSince(drawStart);
        const Phase after = pilot->phase();
        // The frames that start a plan, wait for it, take it over (the drive is split at
        // the gates and its first segment begun) and make the first step on it.
        f.planning = planning(before) || planning(after) || handedOver;
        f.index = int(frames.size());
        f.phase = game::Autopilot::PhaseName(after);
        handedOver = planning(before) && !planning(after);
        frames.push_back(f);
        if (gm->LevelCompleted && gm->LevelCompleted->activeSelf()) {
            won = true;
            break;
        }
        if (MsSince(began) > 120e3)
            break;
        std::this_thread::sleep_until(
            began +
            std::chrono::nanoseconds(int64_t(frames.size()) * engine::Engine::kHeadlessFrameNanos));
    }
    const auto longestBy = [&](auto key, bool planningOnly) {
        const WindowFrame* best = nullptr;
        for (const WindowFrame& f : frames)
            if ((!planningOnly || f.planning) && (!best || key(f) > key(*best)))
                best = &f;
        return best ? *best : WindowFrame{};
    };
    const auto whole = [](const WindowFrame& f) { return f.whole(); };
    const auto gameWork = [](const WindowFrame& f) { return f.game(); };
    const auto drawing = [](const WindowFrame& f) { return f.draw; };
    double drawSum = 0.0, stepSum = 0.0;
    int planningFrames = 0;
    for (const WindowFrame& f : frames) {
        drawSum += f.draw;
        stepSum += f.step;
        planningFrames += f.planning ? 1 : 0;
    }
    const double n = double(std::max<std::size_t>(frames.size(), 1));
    const WindowFrame longest = longestBy(whole, false);
    const WindowFrame longestGame = longestBy(gameWork, false);
    const WindowFrame planLongest = longestBy(whole, true);
    const WindowFrame planGame = longestBy(gameWork, true);
    const auto& vehicles = content::LoadAllVehicles();
    std::printf(
        "level %d with the %s in a %d x %d window (off-screen driver), `autopilot on`: %s "
        "after %zu frames (a frame is 16.7 ms)\n"
        "  longest frame %.2f ms (events and step %.2f, drawing %.2f); longest drawing %.2f ms "
        "(mean %.2f)\n"
        "  longest frame without its drawing (events and step) %.2f ms (frame %d, %s; its step's "
        "CPU time %.2f ms); the longest step's CPU time %.2f ms; mean step %.2f ms\n"
        "  %d frames made, waited for or took over the plan: the longest %.2f ms (events and "
        "step %.2f, drawing %.2f); the longest without its drawing %.2f ms, the longest step's "
        "CPU time %.2f ms\n",
        level + 1,
        vehicle >= 0 && vehicle < int(vehicles.size()) ? vehicles[std::size_t(vehicle)].name.c_str()
                                                       : "?",
        int(drawn.x), int(drawn.y), won ? "won" : "NOT won", frames.size(), longest.whole(),
        longest.game(), longest.draw, longestBy(drawing, false).draw, drawSum / n,
        longestGame.game(), longestGame.index, longestGame.phase, longestGame.stepCpu,
        longestBy([](const WindowFrame& f) { return f.stepCpu; }, false).stepCpu, stepSum / n,
        planningFrames, planLongest.whole(), planLongest.game(), planLongest.draw, planGame.game(),
        longestBy([](const WindowFrame& f) { return f.stepCpu; }, true).stepCpu);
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
            // --window LEVEL VEHICLE [W H]
            const int w = i + 4 < argc ? std::atoi(argv[i + 3]) : 0;
            const int h = i + 4 < argc ? std::atoi(argv[i + 4]) : 0;
            RunInWindow(std::atoi(argv[i + 1]) - 1, std::atoi(argv[i + 2]), w, h);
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
    RunInWindow(worstLevel, worstVehicle, 0, 0);
    RunInWindow(worstLevel, worstVehicle, 480, 270);
    return 0;
}
