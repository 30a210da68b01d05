/*
 * Drives the vehicles one after another through a draft level with the autopilot, until one fails
 * or all have parked. Advance spends a time budget on small steps; a step either builds an engine
 * for the current vehicle or runs one frame of it. Witness components on the spawned obstacles
 * write the first touch into the check's own fields, while panels, autopilot phase and time decide
 * how a drive ends. EndVehicle then records the run and either finishes the check or moves on. The
 * engine owns the scene objects pointed to, so those pointers are cleared when it goes.
 */
#include "content/editor/autopilot_check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "content/audio/sound_bank.h"
#include "content/data/vehicle_data.h"
#include "content/editor/level_draft.h"
#include "content/editor/player_levels.h"
#include "content/scenes/scene_registry.h"
#include "content/setup/game_modules.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"
#include "engine/physics/collision.h"
#include "engine/prefs/prefs.h"
#include "game/autopilot/autopilot.h"
#include "game/level/game_manager.h"
#include "game/level/star_rating.h"
#include "game/progress/progress_store.h"
#include "game/startup/scene_list.h"

namespace content {
namespace {

// What an obstacle of the checked level stands for: a draft obstacle, or the fence.
constexpr int kFence = -2;

// On every obstacle of the checked level: notes the first one the car touches.
class HitWitness : public engine::Component {
  public:
    int obstacle = -1;        // the draft's index, or kFence
    int* firstHit = nullptr;  // the check's: set once, on the first touch
    bool* anyHit = nullptr;

    void OnCollisionEnter(const engine::Collision& collision) override {
        // The pointer is tested first because a witness exists for a moment before its fields are
        // set. Later touches are dropped, so the blame stays with the first obstacle.
        if (!collision.transform().gameObject().CompareTag("Player") || !anyHit || *anyHit)
            return;
        *anyHit = true;
        *firstHit = obstacle;
    }
};

// Seconds the car stands after the autopilot is done before the drive counts as won:
// a hit shows the failed panel 0.5 s after it.
constexpr double kSettleAfterDone = 0.7;

// The pointers tell the stage: no engine_ means a vehicle is still to be set up, engine_ without
// gm_ means its scene is loading, and both mean it is driving.
class AutopilotCheck : public DraftCheck {
  public:
    AutopilotCheck(const LevelDraft& draft, AutopilotCheckOptions options)
        : draft_(draft), options_(options) {
        result_.level = draft.ToJson();
        level_ = draft.ToLevelData();
        level_.file = "the editor's level";
        vehicles_ = int(LoadAllVehicles().size());
    }

    // The engine goes first: its obstacles' witnesses point into this check.
    ~AutopilotCheck() override { engine_.reset(); }

    bool Advance(int64_t budgetNanos) override {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point began = Clock::now();
        // The clock is read after a step, so even a zero budget makes progress, and a slow step
        // can overrun the budget.
        do {
            Step();
        } while (
            !done_ &&
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - began).count() <
                budgetNanos);
        return done_;
    }

    float progress() const override {
        if (done_)
            return 1.0f;
        const double share = std::min(1.0, seconds_ / options_.limitSeconds);
        // With 4 vehicles, 1 finished and 45 s gone of a 90 s limit, this gives (1 + 0.5) / 4 =
        // 0.375. The max keeps an empty list from dividing by zero.
        return float((double(current_) + share) / double(std::max(1, vehicles_)));
    }
    bool done() const override { return done_; }
    const DraftCheckResult& result() const override { return result_; }

  private:
    // One unit of work: make the next vehicle's engine, or one frame of its drive.
    void Step() {
        if (done_)
            return;
        if (!engine_) {
            StartVehicle();
            return;
        }
        engine_->Tick();
        if (!gm_) {
            // The driving scene builds over a few frames.
            gm_ = game::GameManager::Instance(*engine_);
            // A manager found while the scene is still loading is dropped and looked up again next
            // frame, so the pilot is added only once loading is over.
            if (gm_ && !engine_->scenes().loading()) {
                pilot_ = &gm_->gameObject().AddComponent<game::Autopilot>();
                pilot_->seed = uint32_t(options_.seed);
                pilot_->planInBackground = false;
            } else {
                gm_ = nullptr;
                // 600 frames without a ready scene are allowed and the next one ends the vehicle;
                // at 1/60 s a frame that is 10 s.
                if (++loadingFrames_ > 600)
                    EndVehicle(false, "the driving scene did not load");
            }
            // Loading frames do not reach the clock below, so a slow load costs the car none of
            // its time limit.
            return;
        }
        if (!watched_ && gm_->SpawnedLevel)
            WatchObstacles();
        seconds_ += double(engine::Engine::kHeadlessFrameNanos) / 1e9;
        // Looked at before the completed panel, so a drive showing both counts as failed.
        if (gm_->LevelFailed && gm_->LevelFailed->activeSelf()) {
            EndVehicle(false, "hit");
            return;
        }
        if (gm_->LevelCompleted && gm_->LevelCompleted->activeSelf()) {
            EndVehicle(true, "");
            return;
        }
        const game::Autopilot::Phase phase = pilot_->phase();
        if (phase == game::Autopilot::Phase::Done && !hit_) {
            // A negative doneAt_ means not yet done, so only the first such frame sets it. Done at
            // 20.0 s, the car wins at the first frame from 20.7 s on, and the return below skips
            // the time limit while it waits.
            if (doneAt_ < 0.0)
                doneAt_ = seconds_;
            if (seconds_ - doneAt_ >= kSettleAfterDone)
                EndVehicle(true, "");
            return;
        }
        if (phase == game::Autopilot::Phase::GaveUp) {
            EndVehicle(false, "gave up");
            return;
        }
        if (seconds_ >= options_.limitSeconds)
            EndVehicle(false, "time");
    }

    void StartVehicle() {
        const auto& vehicles = LoadAllVehicles();
        engine_ = std::make_unique<engine::Engine>(options_.seed);
        engine::Engine& e = *engine_;
        // Nothing is heard (the silent backend): the clips need their lengths only.
        SoundBank::Of(e).SetLengthsOnly(true);
        e.Provide<engine::Prefs>(engine::Prefs::OpenInMemory());
        e.Provide<engine::Device>(
            std::make_unique<engine::Device>(std::make_unique<engine::RecordingPlatform>()));
        InstallGameModules(e);
        RegisterScenes(e.scenes());
        e.Provide<PlayerLevels>(
            std::make_unique<PlayerLevels>(std::vector<PlayerLevel>{{"check", level_}}));
        game::ProgressStore store(e.Get<engine::Prefs>());
        store.RunFirstRunSeeding(nullptr);
        // Both choices must be in the store before the scene is loaded. Own level 0 is the single
        // entry given to PlayerLevels above.
        store.SetInt(game::ProgressStore::kSelectedLevel, OwnLevelIndex(0));
        store.SetInt(game::ProgressStore::kSelectedCar, current_);
        e.scenes().LoadAsync(game::scenes::kGamePlayName);
        // Whatever belongs to one drive is reset from here on, or a touch or a done time of the
        // previous vehicle would decide this one.
        run_ = {};
        run_.vehicle = current_;
        run_.name = vehicles[std::size_t(current_)].name;
        seconds_ = 0.0;
        doneAt_ = -1.0;
        loadingFrames_ = 0;
        hit_ = false;
        hitObstacle_ = -1;
        watched_ = false;
    }

    // A witness on every obstacle of the level and on its moving part, and on the fence.
    void WatchObstacles() {
        watched_ = true;
        std::vector<std::string> names;
        // Builds the names by which the level's objects are recognised, such as "Box0" or "Wall1":
        // the position in the list is part of the name.
        for (std::size_t i = 0; i < level_.obstacles.size(); ++i)
            names.push_back(std::string(level_.obstacles[i].kind->objectName) + std::to_string(i));
        auto watch = [this](engine::GameObject& obj, int index) {
            auto& w = obj.AddComponent<HitWitness>();
            w.obstacle = index;
            w.firstHit = &hitObstacle_;
            w.anyHit = &hit_;
        };
        for (engine::Transform* child : gm_->SpawnedLevel->transform().children()) {
            engine::GameObject& obj = child->gameObject();
            const std::string name(obj.name());
            int index = -1;
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == name)
                    index = int(i);
            if (name.rfind("Fence", 0) == 0)
                index = kFence;
            if (index == -1)
                continue;
            watch(obj, index);
            // Direct children get the same index, so a touch by a gate's panel is blamed on the
            // gate.
            for (engine::Transform* part : child->children())
                watch(part->gameObject(), index);
        }
    }

    // Where the car stands, in the draft's frame (x, z).
    engine::Vec2 CarInDraft() const {
        engine::Vec3 p(0.0f);
        if (gm_ && gm_->SpawnedVehicle)
            p = gm_->SpawnedVehicle->transform().position();
        const DraftPose& s = draft_.spawn();
        const double r = double(s.yaw) * 3.14159265358979323846 / 180.0;
        const float sn = float(std::sin(r)), cs = float(std::cos(r));
        // The car's position is taken as relative to the start, so it is turned by the start's yaw
        // and then shifted. With yaw 90, sn is 1 and cs is 0: a car at p = (0, 0, 2) lands at (s.x
        // + 2, s.z).
        return {s.x + p.x * cs + p.z * sn, s.z - p.x * sn + p.z * cs};
    }

    // The obstacle nearest the way from where the car stands to the finish.
    int NearestOnTheWay(engine::Vec2 from) const {
        const DraftPose& bay = draft_.bay();
        const double r = double(bay.yaw) * 3.14159265358979323846 / 180.0;
        const engine::Vec2 to(bay.x + float(std::sin(r)) * draft_.finishAlong(),
                              bay.z + float(std::cos(r)) * draft_.finishAlong());
        int best = -1;
        float bestDistance = 0.0f;
        // Keeps the points less than 0.25 m apart: 10 m gives 1 + 40 = 41 steps of about 0.244 m.
        // The added 1 also prevents a division by zero when the car is already at the finish.
        const int samples = 1 + int(glm::length(to - from) / 0.25f);
        for (int k = 0; k <= samples; ++k) {
            const engine::Vec2 p = from + (to - from) * (float(k) / float(samples));
            for (int i = 0; i < int(draft_.obstacles().size()); ++i) {
                const float d = draft_.DistanceTo(i, p.x, p.y);
                // The strict comparison keeps the earlier find on a tie. Without obstacles best
                // stays -1.
                if (best < 0 || d < bestDistance) {
                    best = i;
                    bestDistance = d;
                }
            }
        }
        return best;
    }

    // Closes the current drive. Step must not use gm_ or pilot_ after calling this, as both are
    // null by then.
    void EndVehicle(bool won, const std::string& how) {
        run_.won = won;
        run_.seconds = float(seconds_);
        result_.runs.push_back(run_);
        if (!won) {
            result_.passed = false;
            result_.vehicle = current_;
            result_.vehicleName = run_.name;
            // The car's place and the autopilot's report are read while the engine is alive,
            // because Finish destroys it.
            const engine::Vec2 car = CarInDraft();
            std::string problem = pilot_ ? pilot_->report().problem : std::string();
            int obstacle = -1;
            std::string what;
            if (how == "hit" && hit_ && hitObstacle_ == kFence) {
                what = "the " + run_.name + " hit the fence";
            } else if (how == "hit" && hit_ && hitObstacle_ >= 0) {
                // This index was counted in level_.obstacles but is used on the draft's list, so
                // both must keep the same order.
                obstacle = hitObstacle_;
                what = "the " + run_.name + " hit the " + Named(obstacle);
            } else {
                obstacle = NearestOnTheWay(car);
                if (how == "hit")
                    what = "the " + run_.name + " hit something";
                else if (how == "gave up")
                    what = "the autopilot found no way to park the " + run_.name +
                           (problem.empty() ? "" : " (" + problem + ")");
                else if (how == "time")
                    what = "the " + run_.name + " did not park within " +
                           std::to_string(int(options_.limitSeconds)) + " s";
                else
                    what = "the " + run_.name + " could not be driven: " + how;
                if (obstacle >= 0)
                    what += "; the " + Named(obstacle) + " stands in its way";
            }
            result_.obstacle = obstacle;
            result_.obstacleKind =
                obstacle >= 0 ? draft_.obstacles()[std::size_t(obstacle)].kind->name : "";
            result_.reason = what;
            Finish();
            return;
        }
        engine_.reset();
        gm_ = nullptr;
        pilot_ = nullptr;
        if (++current_ >= vehicles_) {
            result_.passed = true;
            result_.reason = "every vehicle parked";
            float slowest = 0.0f;
            for (const DraftVehicleRun& run : result_.runs)
                slowest = std::max(slowest, run.seconds);
            // Par goes by the slowest vehicle, whose seconds include the settling wait if its
            // drive ended that way.
            result_.par = game::ParFromAutopilotTime(double(slowest));
            Finish();
        }
    }

    std::string Named(int obstacle) const {
        return std::string(draft_.obstacles()[std::size_t(obstacle)].kind->name) + " (obstacle " +
               std::to_string(obstacle) + ")";
    }

    void Finish() {
        engine_.reset();
        gm_ = nullptr;
        pilot_ = nullptr;
        done_ = true;
    }

    LevelDraft draft_;
    AutopilotCheckOptions options_;
    LevelData level_;
    int vehicles_ = 0;
    int current_ = 0;
    // Declared before hit_ and hitObstacle_, so default destruction would end those first, while
    // witnesses still point at them; hence the reset in the destructor.
    std::unique_ptr<engine::Engine> engine_;
    game::GameManager* gm_ = nullptr;
    game::Autopilot* pilot_ = nullptr;
    DraftVehicleRun run_;
    double seconds_ = 0.0;
    double doneAt_ = -1.0;
    int loadingFrames_ = 0;
    bool hit_ = false;
    int hitObstacle_ = -1;
    bool watched_ = false;  // the level's obstacles carry their witnesses
    bool done_ = false;
    DraftCheckResult result_;
};

}  // namespace

// The options are captured by value, so the maker outlives this call, and each use of it starts a
// fresh check.
DraftCheckMaker AutopilotCheckMaker(AutopilotCheckOptions options) {
    return [options](const LevelDraft& draft) -> std::unique_ptr<DraftCheck> {
        return std::make_unique<AutopilotCheck>(draft, options);
    };
}

}  // namespace content
