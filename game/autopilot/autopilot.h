#pragma once
// The autopilot: drives the active player vehicle from where it stands to the level's
// finish, the way a player would, with the vehicle's own pedals and steering and the
// gear commands of the driving scene (GameManager::ChangeGear). It never moves the car's
// body: if it wins, a player could have won the same way.
//
// How it drives (one physics step at a time, in OnPhysicsStep):
//   1. it lets the car settle on its springs and selects forward gear;
//   2. it reads the level as it stands (level_map.h) and plans a drive for the rear axle
//      (path_planner.h) to a pose whose outline reaches into the finish trigger, keeping
//      the widest margin from every obstacle that still finds a drive (margins, widest
//      first). A level whose finish lies on another floor, or that has a turntable on the
//      way, is driven in legs: onto the stage, stop, ride its motion, straight off it,
//      then a fresh plan from there; a finish up on a deck with a ramp to it: to the
//      ramp's foot, straight up it onto the deck, then a fresh plan there;
//   3. it follows the drive segment by segment (path_follower.h): it stops at the end of
//      each segment, changes gear for the next one (forwards or reverse) and goes on.
//      Where the drive crosses the sweep of a barrier arm or a sliding gate, it is split
//      just short of it: the car stops there and waits until the way stands open for
//      long enough to drive through (timed with the follower's speeds, and a reserve);
//   4. when the car leaves the path or gets stuck, it stops and plans again from there.
// It stops driving once the car is held by the finish (the win) or its engine is killed
// (a hit). Disabled, it lets go of the pedals and the steering.
//
// Deterministic: plans are seeded from `seed` and the plan count, and every decision
// follows the physics steps, so the same binary, seed and level give the same drive.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "game/autopilot/car_model.h"
#include "game/autopilot/drive_path.h"
#include "game/autopilot/path_follower.h"
#include "game/autopilot/plan_search.h"
#include "game/autopilot/pose_checker.h"

namespace engine {
class Animator;
class VehicleController;
}  // namespace engine

namespace game {

class GameManager;
class LevelMap;
class MovingObstacle;
class StageHit;

class Autopilot : public engine::Component {
  public:
    enum class Phase {
        Idle,    // no vehicle to drive (or not in a driving scene)
        Settle,  // the car settles on its springs before the first plan
        Plan,    // a plan is made (or started on the worker thread) in this step
        Wait,    // standing, waiting for the worker thread's plan
        Shift,   // standing, waiting for the gear of the next segment
        Gate,    // standing short of a barrier arm or a sliding gate until the way is open
        Drive,   // following a segment
        Stop,    // braking to a standstill before planning again
        Board,   // rolling onto a stage that has started moving
        Ride,    // standing on a stage while it moves
        Done,    // the car is held by the finish, or its engine was killed
        GaveUp,  // no drive found (see Report::problem)
    };

    // --- tunables (read at every plan)

    // Seeds every plan (together with the number of plans made). Default 1.
    uint32_t seed = 1;
    // Clearances a plan keeps from every blocker, metres, tried widest first: the first
    // that finds a drive is used. Default 0.6, 0.4, 0.25, 0.15, 0.08.
    std::vector<float> margins{0.6f, 0.4f, 0.25f, 0.15f, 0.08f};
    // Share of the steering lock the plans turn with; the rest is left for corrections.
    // Default 0.85.
    float steerUse = 0.85f;
    // Search iterations per attempt and attempts per margin (see path_planner.h).
    // Defaults 6000 and 3.
    int planIterations = 6000;
    int planAttempts = 2;
    // Plans for one vehicle before giving up. Default 6.
    int maxPlans = 6;
    // Seconds the car stands before the first plan (it settles on its springs). Default 0.4.
    float settleSeconds = 0.4f;
    // How segments are driven (see path_follower.h).
    PathFollower::Tuning tuning;
    // Plan on a worker thread while the car stands and the frames go on (the window), or
    // in the physics step itself (headless runs: the drive then depends on nothing but
    // the steps, so the same seed gives the same drive, step for step). Either way a plan
    // is bounded by iterations, not time, and so is the same plan. Default false.
    bool planInBackground = false;
    // With planInBackground: when above 0, a plan is taken exactly this many physics steps
    // after it was started, waiting for the thread at that step if it is not done yet, so
    // the drive no longer depends on how soon the thread answers (tests; a window takes it
    // as soon as it comes). Default 0.
    int planTakeSteps = 0;
    // Profiling only: a clock in nanoseconds; when set, the time spent planning is summed
    // in Report::planNanos. Null in the game (the autopilot itself never reads a clock).
    std::function<int64_t()> profileClock;

    // --- what it did
    struct Report {
        int plans = 0;                    // plans made for the current vehicle
        int replans = 0;                  // of them, made because the car left the path or stuck
        int legs = 0;                     // legs driven (a stage ride starts a new one)
        float plannedLength = 0.0f;       // metres of every plan made
        int plannedDirectionChanges = 0;  // direction changes of every plan made
        int gateWaits = 0;                // stops short of a moving obstacle
        float gateSeconds = 0.0f;         // seconds stood waiting for moving obstacles
        float margin = 0.0f;              // margin of the last plan, metres
        float smallestMargin = 1e9f;      // smallest margin any plan needed, metres
        float worstOffset = 0.0f;         // largest offset of the rear axle from a path, metres
        float offset = 0.0f;              // offset of the rear axle from the path now, metres
        int64_t planNanos = 0;            // time spent planning (with profileClock), ns
        int64_t longestPlanNanos = 0;     // the longest single plan (with profileClock), ns
        std::string problem;              // why it gave up, or why the last plan failed
    };

    Phase phase() const { return phase_; }
    static const char* PhaseName(Phase phase);
    const Report& report() const { return report_; }
    // The drive being followed (empty before the first plan).
    const DrivePath& path() const { return path_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

  private:
    enum class Leg { Finish, Stage, Exit, Ramp, Climb };

    void Reset(engine::VehicleController* vehicle);
    void Release();
    void Press(const engine::DriverInputs& inputs);
    PlanPose RootPose() const;
    float SpeedMetres() const;
    // A leg to plan from here: where to, and the search job for it.
    struct LegCandidate {
        Leg leg = Leg::Finish;
        int stage = -1;
        PlanJob job;
        engine::Ref<StageHit> hit;             // the stage's zone (Stage legs)
        engine::Ref<engine::Animator> motion;  // and its motion
        bool turns = false;                    // that stage is a turntable
    };

    void MakePlan();
    LegCandidate Candidate(Leg leg, int stage, std::vector<PlanPose> goals, float floor,
                           const LevelMap& map, const std::string& openSurface = {}) const;
    void StartCandidate();
    void LegSearched(PlanAnswer answer);
    void DropPlans();
    void StartExit(int stage);
    void StartClimb(int ramp);
    void BeginSegment(std::size_t segment);
    void DriveSegment();
    void SplitAtGates(const LevelMap& map, float floor);
    float CrossingSeconds(std::size_t segment, std::size_t from, std::size_t to,
                          std::size_t toSegment) const;
    void BeginStop(Phase next);
    void GiveUp(std::string why);
    // The phases' steps (OnPhysicsStep picks one by the phase).
    void StepWait(float speed);
    void StepShift(GameManager& gm, const engine::VehicleController& v, engine::DriverInputs hold,
                   float speed);
    void StepGate(const engine::DriverInputs& hold, float dt);
    void StepStop(const engine::DriverInputs& hold, float speed);
    void StepDrive(float dt);
    void StepBoard(float dt);
    std::vector<PlanPose> FinishGoals(const LevelMap& map) const;

    Phase phase_ = Phase::Idle;
    Report report_;
    engine::Ref<engine::VehicleController> vehicle_;  // the vehicle being driven
    std::optional<CarModel> car_;                     // its shape, read when it was first seen
    DrivePath path_;                                  // the current leg's drive
    Leg leg_ = Leg::Finish;                           // what the current drive leads to
    int stage_ = -1;                                  // the stage of a Stage or Exit leg
    engine::Ref<StageHit> stageHit_;                  // that stage's zone
    engine::Ref<engine::Animator> stageMotion_;       // and its motion
    bool stageTurns_ = false;                         // that stage is a turntable
    std::optional<PoseChecker> checker_;              // the current leg's blockers
    PathFollower follower_;                           // drives the current segment
    std::size_t segment_ = 0;                         // the current segment
    Phase afterStop_ = Phase::Plan;                   // what a stop leads to
    float timer_ = 0.0f;                              // seconds in the current phase (scaled time)
    float stuckFor_ = 0.0f;                           // seconds pressing the gas without moving
    float boardLeft_ = 0.0f;                          // metres still to roll onto the stage
    int waitSteps_ = 0;                               // steps waited for the thread's plan
    bool shiftAsked_ = false;               // the gear change for the segment was asked for
    int failedHere_ = 0;                    // plans failed in a row since the last found
    std::vector<LegCandidate> candidates_;  // legs still to try from here, first on hand
    // By segment of path_: the moving obstacle whose way it starts to cross (none: null)
    // and the seconds that way must stay open for the car to be through.
    struct GateWait {
        engine::Ref<MovingObstacle> gate;
        float seconds = 0.0f;
    };
    std::vector<GateWait> gateWaits_;
    bool finishOnOtherFloor_ = false;     // (when planned) the finish is not on this floor
    std::unique_ptr<PlanWorker> worker_;  // the planning thread, made at its first use
};

}  // namespace game
