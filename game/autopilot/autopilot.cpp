#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/autopilot/level_map.h"
#include "game/autopilot/path_planner.h"
#include "game/autopilot/plan_search.h"
#include "game/driving/player_driver.h"
#include "game/level/game_manager.h"
#include "game/level/moving_obstacle.h"
#include "game/level/stage_hit.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265358979f;
// Below this speed the car stands still, m/s.
constexpr float kStill = 0.04f;
// A stop is complete after standing still this long, seconds.
constexpr float kStillTime = 0.1f;
// Pressing the gas this long without moving means stuck, seconds.
constexpr float kStuckTime = 2.5f;
// How deep a goal pose reaches into the finish trigger, metres.
constexpr float kFinishReach = 0.3f;
// Nearer than this to a blocker, the car stops and plans again, metres.
constexpr float kDangerClearance = 0.04f;
// Clearance an exit from a stage keeps, metres; and how far it clears the zone.
constexpr float kExitMargin = 0.05f;
constexpr float kExitClear = 0.3f;
// Plans that may fail in a row from one place before the autopilot gives up.
constexpr int kFailuresHere = 2;
// Speed rolling onto a stage, m/s.
constexpr float kBoardSpeed = 1.2f;
// A drive waits this far short of a moving obstacle's sweep, and counts as through it
// once this far past, metres.
constexpr float kGateMargin = 0.5f;
// The way must stay open this much longer than the drive through is reckoned to take:
// a share and a few seconds more (the car pulls away, the follower slows near things).
constexpr float kGateReserveShare = 0.3f;
constexpr float kGateReserveSeconds = 1.0f;
// Pulling away and reckoning: the acceleration from a standstill, m/s², and the time a
// stop and a change of direction take inside the sweep, seconds.
constexpr float kGateAccel = 1.0f;
constexpr float kGateTurnSeconds = 2.0f;
// A drive up a ramp starts this far short of its foot, and ends this far onto the deck
// beyond its top (the whole car), metres.
constexpr float kRampRunUp = 1.0f;
constexpr float kRampRunOn = 0.8f;

}  // namespace

const char* Autopilot::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Idle:
            return "idle";
        case Phase::Settle:
            return "settle";
        case Phase::Plan:
            return "plan";
        case Phase::Wait:
            return "wait";
        case Phase::Shift:
            return "shift";
        case Phase::Gate:
            return "gate";
        case Phase::Drive:
            return "drive";
        case Phase::Stop:
            return "stop";
        case Phase::Board:
            return "board";
        case Phase::Ride:
            return "ride";
        case Phase::Done:
            return "done";
        case Phase::GaveUp:
            return "gave up";
    }
    return "idle";
}

void Autopilot::OnEnable() {
    vehicle_ = nullptr;
    phase_ = Phase::Idle;
}

void Autopilot::OnDisable() {
    DropPlans();
    Release();
    vehicle_ = nullptr;
    phase_ = Phase::Idle;
}

void Autopilot::Release() {
    // Both ways the inputs may have gone (see Press), even when the car went meanwhile.
    if (PlayerDriver* driver = PlayerDriver::Of(engine()))
        driver->SetAutopilotInputs({});
    if (engine::VehicleController* v = vehicle_.get())
        v->SetDriverInputs({});
}

void Autopilot::Press(const engine::DriverInputs& inputs) {
    // The player's driver carries the autopilot's inputs to the player's car, as it
    // carries the player's own; a car nobody drives (a tool's scene) takes them directly.
    engine::VehicleController* v = vehicle_.get();
    if (!v)
        return;
    PlayerDriver* driver = PlayerDriver::Of(engine());
    if (driver && driver->isActiveAndEnabled() &&
        v == engine::VehicleController::ActivePlayer(engine()))
        driver->SetAutopilotInputs(inputs);
    else
        v->SetDriverInputs(inputs);
}

void Autopilot::DropPlans() {
    if (worker_)
        worker_->Cancel();
    candidates_.clear();
}

void Autopilot::Reset(engine::VehicleController* vehicle) {
    DropPlans();
    Release();
    vehicle_ = vehicle;
    car_ = CarModel::Of(*vehicle);
    report_ = Report{};
    path_ = DrivePath{};
    gateWaits_.clear();
    checker_.reset();
    stageHit_ = nullptr;
    stageMotion_ = nullptr;
    phase_ = Phase::Settle;
    timer_ = 0.0f;
    failedHere_ = 0;
    if (!car_)
        GiveUp("the vehicle has no colliders or wheels to plan with");
}

PlanPose Autopilot::RootPose() const {
    return PoseOf(vehicle_->transform());
}

float Autopilot::SpeedMetres() const {
    return vehicle_->speed() / 3.6f;
}

void Autopilot::GiveUp(std::string why) {
    report_.problem = std::move(why);
    engine::Log::Warning("autopilot: " + report_.problem);
    phase_ = Phase::GaveUp;
    Release();
}

void Autopilot::BeginStop(Phase next) {
    afterStop_ = next;
    phase_ = Phase::Stop;
    timer_ = 0.0f;
}

void Autopilot::BeginSegment(std::size_t segment) {
    segment_ = segment;
    shiftAsked_ = false;
    stuckFor_ = 0.0f;
    phase_ = Phase::Shift;
    timer_ = 0.0f;
}

void Autopilot::DriveSegment() {
    PathFollower::Tuning t = tuning;
    // The tighter the plan, the less the car may stray from it.
    t.lostOffset = std::clamp(0.6f * report_.margin + 0.12f, 0.15f, tuning.lostOffset);
    if (leg_ == Leg::Climb)
        t.maxThrottle = t.maxTurningThrottle = 1.0f;  // up a slope the gas may go down
    follower_ = PathFollower(t);
    follower_.Start(path_, segment_, car_->wheelbase, car_->lockDegrees, vehicle_->steerSpeed);
    phase_ = Phase::Drive;
    timer_ = 0.0f;
}

float Autopilot::CrossingSeconds(std::size_t segment, std::size_t from, std::size_t to,
                                 std::size_t toSegment) const {
    // Pulls away at each segment's start, holds the follower's speed for open ground,
    // arcs and the clearance there, and stops at each segment's end on the way.
    float seconds = 0.0f;
    for (std::size_t k = segment; k <= toSegment && k < path_.segments.size(); ++k) {
        const PathSegment& seg = path_.segments[k];
        const std::size_t first = k == segment ? from : 0;
        const std::size_t last = k == toSegment ? to : seg.points.size() - 1;
        float v = 0.0f;
        for (std::size_t i = first; i + 1 <= last && i + 1 < seg.points.size(); ++i) {
            const PathPoint& p = seg.points[i + 1];
            const float ds = p.s - seg.points[i].s;
            float top = seg.reverse ? tuning.reverseSpeed : tuning.cruiseSpeed;
            if (std::fabs(p.curvature) > 1e-3f)
                top = std::min(top, tuning.curveSpeed);
            if (checker_)
                top = std::min(
                    top, tuning.nearSpeed +
                             tuning.nearPerMetre * std::max(checker_->Clearance(p.pose), 0.0f));
            const float next = std::min(top, std::sqrt(v * v + 2.0f * kGateAccel * ds));
            seconds += ds / std::max(0.5f * (v + next), 0.1f);
            v = next;
        }
        if (k != toSegment)
            seconds += kGateTurnSeconds;
    }
    return seconds * (1.0f + kGateReserveShare) + kGateReserveSeconds;
}

void Autopilot::SplitAtGates(const LevelMap& map, float floor) {
    gateWaits_.assign(path_.segments.size(), GateWait{});
    for (int g : map.GatesOn(floor, *car_)) {
        const LevelMap::Mover& mover = map.movers()[std::size_t(g)];
        // Every stretch of the drive nearer the sweep than the margin: where it begins,
        // the car waits; where it ends, the car is through.
        std::size_t k = 0, i = 0;
        while (k < path_.segments.size()) {
            auto near = [&](std::size_t seg, std::size_t pt) {
                return ConvexFootprint::Distance(
                           car_->OutlineAt(path_.segments[seg].points[pt].pose), mover.sweep) <
                       kGateMargin;
            };
            // The next point near the sweep, from (k, i) on.
            while (k < path_.segments.size() && !near(k, i)) {
                if (++i >= path_.segments[k].points.size()) {
                    ++k;
                    i = 0;
                }
            }
            if (k >= path_.segments.size())
                break;
            // Where the stretch near it ends.
            std::size_t endK = k, endI = i;
            while (endK < path_.segments.size() && near(endK, endI)) {
                if (++endI >= path_.segments[endK].points.size()) {
                    ++endK;
                    endI = 0;
                }
            }
            if (endK >= path_.segments.size()) {
                endK = path_.segments.size() - 1;
                endI = path_.segments[endK].points.size() - 1;
            }
            // Already in the sweep where the drive starts (a plan from in there): go at once.
            const bool inside =
                ConvexFootprint::Distance(car_->OutlineAt(path_.segments[k].points[i].pose),
                                          mover.sweep) <= 0.0f;
            if (i + 1 == path_.segments[k].points.size() && k + 1 < path_.segments.size()) {
                // It begins where a segment ends: the car stops there anyway, and waits
                // before the next one.
                ++k;
                i = 0;
            }
            if (i > 0 && i + 1 < path_.segments[k].points.size()) {
                // Split the segment where the stretch begins: the car stops there.
                PathSegment& seg = path_.segments[k];
                PathSegment after;
                after.reverse = seg.reverse;
                const float s0 = seg.points[i].s;
                for (std::size_t j = i; j < seg.points.size(); ++j) {
                    PathPoint p = seg.points[j];
                    p.s -= s0;
                    after.points.push_back(p);
                }
                seg.points.resize(i + 1);
                path_.segments.insert(path_.segments.begin() + std::ptrdiff_t(k) + 1,
                                      std::move(after));
                gateWaits_.insert(gateWaits_.begin() + std::ptrdiff_t(k) + 1, GateWait{});
                if (endK == k)
                    endI -= i;
                ++endK;
                ++k;
                i = 0;
            }
            if (i == 0 && !inside) {
                GateWait& w = gateWaits_[k];
                const float need = CrossingSeconds(k, 0, endI, endK);
                if (!w.gate || need > w.seconds) {
                    w.gate = mover.motion;
                    w.seconds = need;
                }
            }
            // On from the end of the stretch.
            k = endK;
            i = endI;
            if (k == path_.segments.size() - 1 && i == path_.segments[k].points.size() - 1)
                break;
            if (++i >= path_.segments[k].points.size()) {
                ++k;
                i = 0;
            }
        }
    }
}

void Autopilot::OnPhysicsStep() {
    GameManager* gm = GameManager::Instance(engine());
    engine::VehicleController* v = engine::VehicleController::ActivePlayer(engine());
    if (!gm || !v || !gm->SpawnedLevel) {
        Release();
        phase_ = Phase::Idle;
        return;
    }
    if (v != vehicle_.get())
        Reset(v);
    if (phase_ == Phase::GaveUp || phase_ == Phase::Done)
        return;
    auto* body = v->gameObject().GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic() || !v->engineRunning()) {
        phase_ = Phase::Done;
        Release();
        return;
    }
    const float dt = engine().time().fixedDeltaTime();
    timer_ += dt;
    const float speed = SpeedMetres();
    engine::DriverInputs hold;
    hold.brake = tuning.stopBrake;

    switch (phase_) {
        case Phase::Idle:
        case Phase::Settle:
            Press(hold);
            if (phase_ == Phase::Idle || timer_ >= settleSeconds)
                phase_ = Phase::Plan;
            break;
        case Phase::Plan:
            Press(hold);
            MakePlan();
            break;
        case Phase::Wait:
            StepWait(speed);
            break;
        case Phase::Shift:
            StepShift(*gm, *v, hold, speed);
            break;
        case Phase::Gate:
            StepGate(hold, dt);
            break;
        case Phase::Drive:
            StepDrive(dt);
            break;
        case Phase::Stop:
            StepStop(hold, speed);
            break;
        case Phase::Board:
            StepBoard(dt);
            break;
        case Phase::Ride:
            Press(hold);
            if ((stageMotion_ && stageMotion_->finished()) || !stageMotion_ || timer_ > 30.0f)
                StartExit(stage_);
            break;
        case Phase::Done:
        case Phase::GaveUp:
            break;
    }
}

void Autopilot::StepWait(float speed) {
    // Held on the handbrake: the brake pedal held at a standstill would, with automatic
    // handling, change direction and drive off backwards.
    engine::DriverInputs wait;
    wait.handbrake = true;
    if (std::fabs(speed) >= kStill)
        wait.brake = tuning.stopBrake;
    Press(wait);
    if (planTakeSteps > 0) {
        // At the set step, and not before: wait for the thread there if need be.
        if (++waitSteps_ < planTakeSteps)
            return;
        if (std::optional<PlanAnswer> answer = worker_ ? worker_->WaitAndTake() : std::nullopt)
            LegSearched(std::move(*answer));
        else
            phase_ = Phase::Plan;
        return;
    }
    if (std::optional<PlanAnswer> answer = worker_ ? worker_->Take() : std::nullopt)
        LegSearched(std::move(*answer));
    else if (!worker_ || !worker_->busy())
        phase_ = Phase::Plan;  // (the search was dropped: ask again)
}

void Autopilot::StepShift(GameManager& gm, const engine::VehicleController& v,
                          engine::DriverInputs hold, float speed) {
    const PathSegment& seg = path_.segments[segment_];
    // Turn the wheels for the segment's start while standing.
    hold.steer = std::clamp(std::atan(car_->wheelbase * seg.points.front().curvature) /
                                glm::radians(std::max(car_->lockDegrees, 1.0f)),
                            -1.0f, 1.0f);
    Press(hold);
    // The wheels turn while the car stands: go once they point the way.
    const bool steered = std::fabs(v.steerInput() - hold.steer) < 0.05f;
    const bool inGear = seg.reverse ? v.currentGear() < 0 : v.currentGear() >= 0;
    if (inGear && v.semiAutomatic() && !v.neutral() && !v.changingGear()) {
        if (std::fabs(speed) < kStill && timer_ >= 0.1f && steered) {
            if (segment_ < gateWaits_.size() && gateWaits_[segment_].gate) {
                ++report_.gateWaits;
                phase_ = Phase::Gate;
                timer_ = 0.0f;
            } else {
                DriveSegment();
            }
        }
    } else if (!shiftAsked_) {
        gm.ChangeGear(seg.reverse ? 2 : 0);
        shiftAsked_ = true;
    } else if (!v.changingGear() && timer_ > 1.0f) {
        shiftAsked_ = false;  // ask again
        timer_ = 0.0f;
    }
}

void Autopilot::StepGate(const engine::DriverInputs& hold, float dt) {
    Press(hold);
    const GateWait& w = gateWaits_[segment_];
    MovingObstacle* gate = w.gate.get();
    if (!gate || gate->OpenLeft() >= w.seconds) {
        DriveSegment();
    } else if (gate->openSeconds < w.seconds && timer_ > gate->cycleSeconds() * 2.0f) {
        GiveUp("the way through " + gate->gameObject().name() +
               " is never open long enough to drive through");
    } else {
        report_.gateSeconds += dt;
    }
}

void Autopilot::StepStop(const engine::DriverInputs& hold, float speed) {
    Press(hold);
    if (std::fabs(speed) < kStill) {
        if (timer_ >= kStillTime)
            phase_ = afterStop_;
    } else {
        timer_ = 0.0f;
    }
}

void Autopilot::StepDrive(float dt) {
    const PlanPose axle = car_->AxleFromRoot(RootPose());
    const float speed = SpeedMetres();
    const float clearance = checker_ ? checker_->Clearance(axle) : PoseChecker::kDefaultCap;
    PathFollower::Command cmd = follower_.Step(axle, speed, clearance, dt);
    Press(cmd.inputs);
    report_.offset = cmd.fix.lateral;
    report_.worstOffset = std::max(report_.worstOffset, std::fabs(cmd.fix.lateral));

    if (leg_ == Leg::Stage && stageTurns_ && stageHit_ && stageHit_->holding()) {
        // On a turntable: it has started and now holds (and turns) the car's heading, so
        // the path's steering no longer applies; roll on straight to the middle. (A lift
        // holds the heading the path already has: the path is driven to its end.)
        boardLeft_ = std::max(cmd.remaining, 0.0f);
        for (std::size_t s = segment_ + 1; s < path_.segments.size(); ++s)
            boardLeft_ += path_.segments[s].length();
        phase_ = Phase::Board;
        timer_ = 0.0f;
        return;
    }
    stuckFor_ = (cmd.inputs.throttle > 0.25f && std::fabs(speed) < kStill) ? stuckFor_ + dt : 0.0f;
    const bool close = clearance < kDangerClearance && leg_ != Leg::Exit && leg_ != Leg::Climb;
    if (leg_ == Leg::Stage && stageHit_ && stageHit_->holding() &&
        (cmd.lost || stuckFor_ > kStuckTime)) {
        // Held short on a stage that is already moving (a lift rising under the front
        // wheels): stand still and let it carry the car.
        phase_ = Phase::Ride;
        timer_ = 0.0f;
        return;
    }
    if (cmd.lost || close || stuckFor_ > kStuckTime) {
        ++report_.replans;
        report_.problem = close ? "too close to an obstacle" : cmd.lost ? "left the path" : "stuck";
        BeginStop(Phase::Plan);
        return;
    }
    if (!cmd.arrived)
        return;
    if (segment_ + 1 < path_.segments.size()) {
        BeginSegment(segment_ + 1);
        return;
    }
    // The end of the leg.
    switch (leg_) {
        case Leg::Finish:
            // The car reaches into the trigger here; the finish should have held it.
            ++report_.replans;
            report_.problem = "reached the goal without a win";
            BeginStop(Phase::Plan);
            break;
        case Leg::Stage:
            phase_ = Phase::Ride;
            timer_ = 0.0f;
            break;
        case Leg::Exit:
        case Leg::Climb:
            BeginStop(Phase::Plan);
            break;
        case Leg::Ramp:
            StartClimb(stage_);
            break;
    }
}

void Autopilot::StepBoard(float dt) {
    const float speed = SpeedMetres();
    boardLeft_ -= std::fabs(speed) * dt;
    engine::DriverInputs in;
    const bool reverse = path_.segments[segment_].reverse;
    const float travel = reverse ? -speed : speed;
    const float target =
        std::min(kBoardSpeed, std::sqrt(2.0f * tuning.stopDecel * std::max(boardLeft_, 0.0f)));
    if (boardLeft_ <= 0.05f) {
        in.brake = tuning.stopBrake;
        if (std::fabs(speed) < kStill) {
            phase_ = Phase::Ride;
            timer_ = 0.0f;
        }
    } else if (travel < target) {
        in.throttle = std::clamp(tuning.holdThrottle + tuning.throttlePerSpeed * (target - travel),
                                 0.0f, 1.0f);
    } else {
        in.brake = std::clamp(tuning.brakePerSpeed * (travel - target) + 0.05f, 0.0f, 1.0f);
    }
    Press(in);
}

std::vector<PlanPose> Autopilot::FinishGoals(const LevelMap& map) const {
    std::vector<PlanPose> goals;
    const LevelMap::Finish& f = *map.finish();
    const float front = car_->rearAxleZ + car_->frontFromAxle;  // root to the front end
    const float rear = car_->rearAxleZ - car_->rearFromAxle;    // root to the rear end (< 0)
    const float hl = f.halfLength;
    const float reach = std::min(kFinishReach, hl);
    // Across: on the bay's line, but always overlapping the trigger.
    const float acrossLimit = std::max(f.halfWidth + car_->halfWidth - 0.2f, 0.0f);
    const float across = f.bay ? std::clamp(f.bay->x, -acrossLimit, acrossLimit) : 0.0f;
    for (int flip = 0; flip < 2; ++flip) {
        // The root's place along the finish's heading for which the car still reaches
        // `reach` into the trigger: facing the finish's heading, or the other way.
        const float lo = flip == 0 ? -hl + reach - front : -hl + reach + rear;
        const float hi = flip == 0 ? hl - reach - rear : hl - reach + front;
        std::vector<float> along;
        if (f.bay)
            along.push_back(std::clamp(f.bay->y, lo, hi));
        else
            along = {lo, std::clamp(0.0f, lo, hi), hi};
        for (float a : along) {
            const engine::Vec2 p = f.pose.At(a, across);
            const PlanPose root{p.x, p.y, WrapAngle(f.pose.yaw + (flip ? kPi : 0.0f))};
            goals.push_back(car_->AxleFromRoot(root));
        }
    }
    return goals;
}

void Autopilot::MakePlan() {
    GameManager* gm = GameManager::Instance(engine());
    if (report_.plans >= maxPlans) {
        GiveUp("no way to the finish after " + std::to_string(report_.plans) + " plans (" +
               report_.problem + ")");
        return;
    }
    const LevelMap map = LevelMap::Read(*gm->SpawnedLevel);
    // Still on a stage: ride out its motion, then drive straight off it.
    for (std::size_t i = 0; i < map.stages().size(); ++i) {
        const LevelMap::Stage& s = map.stages()[i];
        if (!s.trigger || !s.trigger->holding())
            continue;
        if (s.started && !s.finished) {
            stage_ = int(i);
            stageHit_ = s.trigger;
            stageMotion_ = s.motion;
            phase_ = Phase::Ride;
            timer_ = 0.0f;
        } else {
            StartExit(int(i));
        }
        return;
    }
    if (!map.finish()) {
        GiveUp("the level has no finish");
        return;
    }
    const engine::Vec3 rootPos = vehicle_->transform().position();
    const float floor = map.FloorAt({rootPos.x, rootPos.z}, rootPos.y);
    const LevelMap::Finish& finish = *map.finish();
    const float finishFloor = map.FloorAt(finish.pose.position(), finish.trigger.bottom() + 0.3f);
    const auto onFloor = [&](float h) { return std::fabs(h - floor) <= LevelMap::kFloorTolerance; };

    // The stages still waiting on this floor: a turntable is the level's way to turn, a
    // lift the only way up to a finish on another floor.
    int stage = -1;
    for (std::size_t i = 0; i < map.stages().size() && stage < 0; ++i) {
        const LevelMap::Stage& s = map.stages()[i];
        if (s.started || !onFloor(s.platformTop))
            continue;
        const bool leadsUp = std::fabs(s.platformTop + s.rise - finishFloor) <= 0.3f;
        if (onFloor(finishFloor) ? std::fabs(s.turnRadians) > 1e-3f : leadsUp)
            stage = int(i);
    }
    candidates_.clear();
    finishOnOtherFloor_ = !onFloor(finishFloor);
    if (stage >= 0) {
        const LevelMap::Stage& s = map.stages()[std::size_t(stage)];
        // Onto the middle of the platform, facing the way the zone will hold the car.
        const PlanPose root{s.pose.x, s.pose.z, s.pose.yaw};
        candidates_.push_back(Candidate(Leg::Stage, stage, {car_->AxleFromRoot(root)}, floor, map));
    }
    // No lift up: a ramp from this floor to the finish's, driven straight up from its foot.
    if (finishOnOtherFloor_ && stage < 0) {
        for (std::size_t i = 0; i < map.ramps().size(); ++i) {
            const LevelMap::Ramp& r = map.ramps()[i];
            if (!onFloor(r.footFloor) || std::fabs(r.topFloor - finishFloor) > 0.3f)
                continue;
            // Square to the foot, the nose a little short of it.
            const float back = car_->rearAxleZ + car_->frontFromAxle + kRampRunUp;
            const engine::Vec2 p = r.foot.At(-back, 0.0f);
            const PlanPose root{p.x, p.y, r.foot.yaw};
            candidates_.push_back(
                Candidate(Leg::Ramp, int(i), {car_->AxleFromRoot(root)}, floor, map, r.surface));
            break;
        }
    }
    if (!finishOnOtherFloor_)
        candidates_.push_back(Candidate(Leg::Finish, -1, FinishGoals(map), floor, map));
    else if (stage < 0 && candidates_.empty()) {
        GiveUp("the finish is on another floor and no stage or ramp here leads up to it");
        return;
    }
    StartCandidate();
}

Autopilot::LegCandidate Autopilot::Candidate(Leg leg, int stage, std::vector<PlanPose> goals,
                                             float floor, const LevelMap& map,
                                             const std::string& openSurface) const {
    LegCandidate c;
    c.leg = leg;
    c.stage = stage;
    c.job.car = *car_;
    c.job.blockers = map.BlockersOn(floor, *car_, leg == Leg::Stage ? stage : -1, openSurface);
    const auto area = map.AreaOn(floor, c.job.blockers);
    c.job.request.start = car_->AxleFromRoot(RootPose());
    c.job.request.goals = std::move(goals);
    c.job.request.areaMin = area.first;
    c.job.request.areaMax = area.second;
    c.job.request.turningRadius =
        car_->wheelbase / std::tan(glm::radians(car_->lockDegrees * steerUse));
    c.job.request.iterations = planIterations;
    c.job.request.attempts = planAttempts;
    c.job.startClearance = PoseChecker(*car_, c.job.blockers, 0.0f).Clearance(c.job.request.start);
    c.job.margins = margins;
    // Left nearer than every margin (a plan from a tight spot): keep what there is.
    const float smallest =
        margins.empty() ? 0.0f : *std::min_element(margins.begin(), margins.end());
    if (c.job.startClearance < smallest)
        c.job.margins.push_back(std::max(c.job.startClearance - 0.02f, 0.02f));
    c.job.profileClock = profileClock;
    if (stage >= 0 && leg == Leg::Stage) {
        const LevelMap::Stage& s = map.stages()[std::size_t(stage)];
        c.hit = s.trigger;
        c.motion = s.motion;
        c.turns = std::fabs(s.turnRadians) > 1e-3f;
    }
    return c;
}

void Autopilot::StartCandidate() {
    LegCandidate& c = candidates_.front();
    ++report_.plans;
    c.job.seedBase = seed * 7919u + uint32_t(report_.plans) * 104729u;
    if (!planInBackground) {
        LegSearched(SearchPlan(c.job));
        return;
    }
    if (!worker_)
        worker_ = std::make_unique<PlanWorker>();
    worker_->Start(c.job);
    waitSteps_ = 0;
    phase_ = Phase::Wait;
    timer_ = 0.0f;
}

void Autopilot::LegSearched(PlanAnswer answer) {
    for (const std::string& w : answer.warnings)
        engine::Log::Warning(w);
    report_.planNanos += answer.nanos;
    report_.longestPlanNanos = std::max(report_.longestPlanNanos, answer.nanos);
    LegCandidate c = std::move(candidates_.front());
    candidates_.erase(candidates_.begin());
    if (!answer.path) {
        report_.problem = c.leg == Leg::Stage  ? "no way onto the stage"
                          : c.leg == Leg::Ramp ? "no way to the ramp"
                                               : "no way to the finish";
        if (!candidates_.empty()) {
            StartCandidate();
            return;
        }
        if (finishOnOtherFloor_ && c.leg != Leg::Ramp) {
            GiveUp("the finish is on another floor and no stage here leads up to it");
            return;
        }
        // Nothing found from here. Another seed may find a way, but not many times over.
        ++report_.replans;
        if (++failedHere_ >= kFailuresHere || report_.plans >= maxPlans)
            GiveUp("no way to the finish from here (" + report_.problem + ")");
        else
            phase_ = Phase::Plan;
        return;
    }
    candidates_.clear();
    path_ = std::move(*answer.path);
    checker_.emplace(*car_, std::move(c.job.blockers), 0.0f);
    {
        GameManager* gm = GameManager::Instance(engine());
        const engine::Vec3 rootPos = vehicle_->transform().position();
        if (gm && gm->SpawnedLevel) {
            const LevelMap map = LevelMap::Read(*gm->SpawnedLevel);
            SplitAtGates(map, map.FloorAt({rootPos.x, rootPos.z}, rootPos.y));
        }
    }
    leg_ = c.leg;
    stage_ = c.stage;
    stageHit_ = c.hit;
    stageMotion_ = c.motion;
    stageTurns_ = c.turns;
    report_.margin = answer.margin;
    report_.smallestMargin = std::min(report_.smallestMargin, answer.margin);
    report_.plannedLength += path_.Length();
    report_.plannedDirectionChanges += path_.DirectionChanges();
    ++report_.legs;
    failedHere_ = 0;
    if (path_.empty()) {
        // Already there.
        if (leg_ == Leg::Stage) {
            phase_ = Phase::Ride;
            timer_ = 0.0f;
        } else if (leg_ == Leg::Ramp) {
            StartClimb(stage_);
        } else {
            BeginStop(Phase::Plan);
        }
        return;
    }
    BeginSegment(0);
}

void Autopilot::StartClimb(int ramp) {
    GameManager* gm = GameManager::Instance(engine());
    const LevelMap map = LevelMap::Read(*gm->SpawnedLevel);
    if (ramp < 0 || ramp >= int(map.ramps().size())) {
        BeginStop(Phase::Plan);
        return;
    }
    const LevelMap::Ramp& r = map.ramps()[std::size_t(ramp)];
    const PlanPose start = car_->AxleFromRoot(RootPose());
    // Straight up the way the ramp climbs, until the whole car is on the deck.
    const engine::Vec2 top = r.foot.At(r.length, 0.0f);
    const float distance = std::max(glm::dot(top - start.position(), r.foot.forward()), 0.0f) +
                           car_->rearFromAxle + kRampRunOn;
    PathSegment seg;
    const int n = std::max(2, int(std::ceil(distance / 0.05f)));
    for (int i = 0; i <= n; ++i) {
        const float d = distance * float(i) / float(n);
        const engine::Vec2 p = start.At(d, 0.0f);
        seg.points.push_back({{p.x, p.y, start.yaw}, d, 0.0f});
    }
    path_ = DrivePath{};
    path_.segments.push_back(std::move(seg));
    gateWaits_.assign(1, GateWait{});
    checker_.emplace(*car_, map.BlockersOn(r.topFloor, *car_), 0.0f);
    leg_ = Leg::Climb;
    stage_ = ramp;
    ++report_.legs;
    BeginSegment(0);
}

void Autopilot::StartExit(int stage) {
    GameManager* gm = GameManager::Instance(engine());
    const LevelMap map = LevelMap::Read(*gm->SpawnedLevel);
    if (stage < 0 || stage >= int(map.stages().size())) {
        BeginStop(Phase::Plan);
        return;
    }
    const LevelMap::Stage& s = map.stages()[std::size_t(stage)];
    const engine::Vec3 rootPos = vehicle_->transform().position();
    const float floor = map.FloorAt({rootPos.x, rootPos.z}, rootPos.y);
    const PoseChecker checker(*car_, map.BlockersOn(floor, *car_, stage), 0.0f);
    const PlanPose start = car_->AxleFromRoot(RootPose());
    // Straight on or straight back (the zone holds the heading) until clear of the zone;
    // the way that gets out sooner wins, forwards on a tie.
    float best = 1e9f;
    int bestSign = 0;
    for (int sign : {1, -1}) {
        for (float d = 0.1f; d <= 15.0f; d += 0.1f) {
            const engine::Vec2 p = start.At(float(sign) * d, 0.0f);
            const PlanPose at{p.x, p.y, start.yaw};
            if (checker.Clearance(at) < kExitMargin)
                break;
            if (ConvexFootprint::Distance(car_->OutlineAt(at), s.zone) > kExitClear) {
                if (d < best - 1e-3f) {
                    best = d;
                    bestSign = sign;
                }
                break;
            }
        }
    }
    if (bestSign == 0) {
        GiveUp("no straight way off the stage");
        return;
    }
    PathSegment seg;
    seg.reverse = bestSign < 0;
    const int n = std::max(2, int(std::ceil(best / 0.05f)));
    for (int i = 0; i <= n; ++i) {
        const float d = best * float(i) / float(n);
        const engine::Vec2 p = start.At(float(bestSign) * d, 0.0f);
        seg.points.push_back({{p.x, p.y, start.yaw}, d, 0.0f});
    }
    path_ = DrivePath{};
    path_.segments.push_back(std::move(seg));
    gateWaits_.assign(1, GateWait{});
    checker_.emplace(checker);
    leg_ = Leg::Exit;
    stage_ = stage;
    ++report_.legs;
    BeginSegment(0);
}

}  // namespace game
