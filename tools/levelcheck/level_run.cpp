/*
 * Builds a private engine for one level and vehicle, lets the autopilot drive it, and copies what
 * happened into a plain result. Settings, modules and scenes go in first, then the selection is
 * stored, and only then is the driving scene loaded, with the autopilot and the recorder attached
 * to its manager. The frame loop watches the manager's two end panels and stops at the first one
 * shown or at the time limit. The figures come from three places after that: the level's finish,
 * the recorder and the autopilot's report.
 */
#include "tools/levelcheck/level_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "content/audio/sound_bank.h"
#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"
#include "content/scenes/scene_registry.h"
#include "content/setup/game_modules.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/autopilot/autopilot.h"
#include "game/level/finish_point.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/level/parking_bay.h"
#include "game/progress/progress_store.h"
#include "tools/levelcheck/drive_recorder.h"

namespace levelcheck {

int LevelCount() {
    return int(content::LoadAllLevels().size());
}

int VehicleCount() {
    return int(content::LoadAllVehicles().size());
}

// An index outside the data leaves the title or name empty, though the index itself still goes
// into the result and the store.
RunResult RunLevel(const RunOptions& options) {
    RunResult result;
    result.level = options.level;
    result.vehicle = options.vehicle;
    const auto& levels = content::LoadAllLevels();
    if (options.level >= 0 && options.level < int(levels.size()))
        result.title = levels[std::size_t(options.level)].title;
    const auto& vehicles = content::LoadAllVehicles();
    if (options.vehicle >= 0 && options.vehicle < int(vehicles.size()))
        result.vehicleName = vehicles[std::size_t(options.vehicle)].name;

    engine::Engine e(options.seed);
    // Nothing is heard (the silent backend): the clips need their lengths only.
    content::SoundBank::Of(e).SetLengthsOnly(true);
    // In memory, so a run neither reads nor changes progress saved on the machine. The progress
    // store below is built on this same object.
    e.Provide<engine::Prefs>(engine::Prefs::OpenInMemory());
    e.Provide<engine::Device>(
        std::make_unique<engine::Device>(std::make_unique<engine::RecordingPlatform>()));
    content::InstallGameModules(e);
    content::RegisterScenes(e.scenes());
    game::ProgressStore store(e.Get<engine::Prefs>());
    store.RunFirstRunSeeding(nullptr);
    // Written after the seeding, so the selection stands whatever the seeding stores, and before
    // the scene loads.
    store.SetInt(game::ProgressStore::kSelectedLevel, options.level);
    store.SetInt(game::ProgressStore::kSelectedCar, options.vehicle);
    e.scenes().LoadNow(e.scenes().BuildIndexOf("GamePlay"));
    e.Tick();

    game::GameManager* gm = game::GameManager::Instance(e);
    if (!gm) {
        result.problem = "no driving scene";
        return result;
    }
    // Attached after the first tick, so that frame counts neither towards the time limit nor in
    // the recorder's figures.
    auto& pilot = gm->gameObject().AddComponent<game::Autopilot>();
    pilot.seed = uint32_t(options.seed);
    pilot.profileClock = options.profileClock;
    pilot.planInBackground = options.planInBackground;
    pilot.planTakeSteps = options.planTakeSteps;
    auto& recorder = gm->gameObject().AddComponent<DriveRecorder>();

    const double frame = double(engine::Engine::kHeadlessFrameNanos) / 1e9;
    double nextTrace = 0.0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    int64_t frames = 0;
    // Time here is simulated, not wall time: at 1/60 s a frame, a limit of 120 s is about 7200
    // ticks however fast they run.
    for (double t = 0.0; t < options.limitSeconds; t += frame) {
        const Clock::time_point tickStart = Clock::now();
        e.Tick();
        // Only the tick is timed; the pacing sleep and the trace output stay out of the figure.
        result.longestFrameNanos = std::max<int64_t>(
            result.longestFrameNanos,
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - tickStart).count());
        ++frames;
        // Each deadline counts from the start of the loop, not from the previous frame, so a slow
        // frame is made up by the next ones. At a pace of 2, frame 120 is due 1 s after the start.
        if (options.paceSpeed > 0.0)
            std::this_thread::sleep_until(
                began +
                std::chrono::nanoseconds(int64_t(
                    double(frames * engine::Engine::kHeadlessFrameNanos) / options.paceSpeed)));
        if (options.traceSeconds > 0.0 && t >= nextTrace && gm->SpawnedVehicle) {
            nextTrace += options.traceSeconds;
            const engine::Transform& car = gm->SpawnedVehicle->transform();
            const engine::Vec3 p = car.position(), f = car.forward();
            auto* v = gm->SpawnedVehicle->GetComponent<engine::VehicleController>();
            // Yaw is 0 when the car faces +z and 90 when it faces +x.
            std::fprintf(stderr,
                         "%6.2f s  %-7s x %7.2f y %5.2f z %7.2f yaw %7.1f  %6.1f km/h gear %d  "
                         "in %.2f/%.2f/%+.2f  off %+.2f/%.2f plans %d %s\n",
                         t, game::Autopilot::PhaseName(pilot.phase()), p.x, p.y, p.z,
                         glm::degrees(std::atan2(f.x, f.z)), v ? v->speed() : 0.0f,
                         v ? v->currentGear() : 0, v ? v->lastInputs().throttle : 0.0f,
                         v ? v->lastInputs().brake : 0.0f, v ? v->lastInputs().steer : 0.0f,
                         pilot.report().offset, pilot.report().worstOffset, pilot.report().plans,
                         pilot.report().problem.c_str());
        }
        const bool complete = gm->LevelCompleted && gm->LevelCompleted->activeSelf();
        const bool failed = gm->LevelFailed && gm->LevelFailed->activeSelf();
        // Tested before completion, so a frame showing both panels counts as failed. If time runs
        // out, neither flag is set.
        if (failed) {
            result.failed = true;
            break;
        }
        if (complete) {
            result.won = true;
            break;
        }
    }
    const game::LevelInfo* info =
        gm->SpawnedLevel ? gm->SpawnedLevel->GetComponent<game::LevelInfo>() : nullptr;
    if (info) {
        // Taken for lost runs too; the win's figures below keep their defaults unless the finish
        // has paid.
        result.par = info->par;
        const game::ParkingBay* bay = info->Bay.get();
        const game::FinishPoint* finish =
            bay ? bay->gameObject().GetComponent<game::FinishPoint>() : nullptr;
        if (finish && finish->win().paid) {
            result.winTime = finish->win().measure.seconds;
            result.winInBay = finish->win().measure.inBay;
            result.winHeading = finish->win().measure.headingDegrees;
            result.stars = finish->win().rating.stars;
        }
    }
    // The recorder and the autopilot live in the local engine, so everything needed is copied out
    // before it goes. The clearance is still the recorder's starting 1e9 if nothing was measured.
    result.finishTime = recorder.finishTime();
    result.drivenLength = recorder.drivenLength();
    result.directionChanges = recorder.directionChanges();
    result.smallestClearance = recorder.smallestClearance();
    result.hash = recorder.hash();
    const game::Autopilot::Report& report = pilot.report();
    result.plans = report.plans;
    result.replans = report.replans;
    result.gateWaits = report.gateWaits;
    result.margin = report.smallestMargin;
    result.planNanos = report.planNanos;
    result.longestPlanNanos = report.longestPlanNanos;
    result.problem = report.problem;
    result.phase = game::Autopilot::PhaseName(pilot.phase());
    return result;
}

}  // namespace levelcheck
