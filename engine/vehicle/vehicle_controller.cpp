#include "engine/vehicle/vehicle_controller.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/driver_input_source.h"
#include "engine/vehicle/player_seat.h"
#include "engine/vehicle/vehicle_raycaster.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

// Steering angle `angle` moved towards `target`: up to `away` degrees while it turns away
// from straight ahead, up to `back` degrees while it turns back towards it, within one step
// (a step that crosses straight ahead spends its return part first).
float SteerTowards(float angle, float target, float away, float back) {
    if (target == angle)
        return angle;
    const float side = target > angle ? 1.0f : -1.0f;  // which way the wheels turn
    float share = 1.0f;                                // share of the step still to spend
    if (angle * side < 0.0f) {
        // Turning back towards straight ahead: up to the target, or to straight ahead when
        // the target lies beyond it.
        const float stop = side > 0.0f ? std::min(target, 0.0f) : std::max(target, 0.0f);
        const float need = std::fabs(stop - angle);
        if (need >= back)
            return angle + side * back;
        angle = stop;
        share -= need / back;
        if (angle == target)
            return target;
    }
    const float reach = away * share;
    return std::fabs(target - angle) <= reach ? target : angle + side * reach;
}

// Used when content leaves gearRatios empty (logged once per vehicle).
constexpr float kSingleGear[] = {1.0f};

}  // namespace

struct VehicleController::WheelState {
    bool baseKnown = false;             // `base` was taken from the visual
    Quat base{1.0f, 0.0f, 0.0f, 0.0f};  // the visual's rotation relative to the vehicle root
};

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// --- engine-wide

VehicleController* VehicleController::ActivePlayer(const Engine& e) {
    const PlayerSeat* seat = PlayerSeat::Find(e);
    return seat ? seat->vehicle() : nullptr;
}

void VehicleController::Claim() {
    Ref<VehicleController>& active = PlayerSeat::Of(engine()).active_;
    if (active.get() == this)
        return;
    previousPlayer_ = active;
    active = Ref<VehicleController>(this);
}

void VehicleController::Unclaim() {
    // Content cleared playerControlled after adding the component, whose OnEnable had
    // already claimed: give the place back to the vehicle it took it from.
    PlayerSeat* seat = PlayerSeat::Find(engine());
    if (!seat)
        return;
    Ref<VehicleController>& active = seat->active_;
    if (active.get() != this)
        return;
    VehicleController* previous = previousPlayer_.get();
    active = (previous && previous->playerControlled && previous->isActiveAndEnabled())
                 ? previousPlayer_
                 : Ref<VehicleController>();
}

void VehicleController::Release() {
    PlayerSeat* seat = PlayerSeat::Find(engine());
    if (seat && seat->active_.get() == this)
        seat->active_ = nullptr;
}

// --- lifecycle

void VehicleController::OnEnable() {
    physics_ = engine().Find<PhysicsWorld>();
    if (!physics_) {
        if (!reportedMissing_)
            Log::Error("vehicle \"" + gameObject().name() +
                       "\": no physics world, it cannot drive");
        reportedMissing_ = true;
    } else {
        physics_->AddStepListener(*this);
        listening_ = true;
    }
    if (playerControlled)
        Claim();
}

void VehicleController::OnStart() {
    // Fields filled after the component was added are in place now.
    if (playerControlled)
        Claim();
    else
        Unclaim();
}

void VehicleController::OnDisable() {
    if (listening_ && physics_)
        physics_->RemoveStepListener(*this);
    listening_ = false;
    RemoveVehicle();
    Release();
}

void VehicleController::OnDestroy() {
    Release();
}

// --- gearbox

Gearbox::Settings VehicleController::GearboxSettings() const {
    Gearbox::Settings s;
    if (gearRatios.empty())
        s.forwardRatios = std::span<const float>(kSingleGear);
    else
        s.forwardRatios = std::span<const float>(gearRatios);
    s.reverseRatio = reverseGearRatio;
    s.topSpeed = topSpeed;
    s.topSpeedReverse = topSpeedReverse;
    s.standstillSpeed = standstillSpeed;
    s.reverseDelay = reverseDelay;
    return s;
}

Routine VehicleController::ChangeGear(int gear) {
    const uint64_t serial = ++shiftSerial_;
    const int last = std::max(int(gearRatios.size()) - 1, 0);
    if (gear < -1 || gear > last)
        Log::Warning("vehicle \"" + gameObject().name() + "\": no gear " + std::to_string(gear) +
                     ", using the nearest");
    gearbox_.SetShifting(true);
    co_await WaitSeconds{double(shiftTime)};
    if (serial != shiftSerial_)
        co_return;  // a later change decides
    gearbox_.SelectGear(gear, GearboxSettings());
    gearbox_.SetShifting(false);
}

void VehicleController::RestoreGearbox(int gear, bool neutral, bool semiAutomatic, bool shifting) {
    gearbox_.SelectGear(gear, GearboxSettings());
    gearbox_.SetNeutral(neutral);
    gearbox_.SetSemiAutomatic(semiAutomatic);
    gearbox_.SetShifting(shifting);
}

// --- lights

void VehicleController::SetIndicatorMode(IndicatorMode mode) {
    if (mode == indicatorMode_)
        return;
    indicatorMode_ = mode;
    indicatorSinceNanos_ = engine().time().scaledNanos();
}

bool VehicleController::indicatorLampOn() const {
    if (indicatorMode_ == IndicatorMode::Off)
        return false;
    const int64_t elapsed = engine().time().scaledNanos() - indicatorSinceNanos_;
    return (elapsed / kIndicatorHalfPeriodNanos) % 2 == 0;
}

// --- driving

float VehicleController::speed() const {
    if (!rigidbody_ || !vehicle_)
        return 0.0f;
    return 3.6f * glm::dot(rigidbody_->velocity(), transform().forward());
}

DriverInputs VehicleController::GatherInputs() const {
    DriverInputs in = driverInputs_;
    const PlayerSeat* seat = PlayerSeat::Find(engine());
    if (seat && seat->vehicle() == this && seat->driver())
        in.Merge(seat->driver()->DriverInputsFor(*this));
    if (inputSource)
        in.Merge(inputSource->DriverInputsFor(*this));
    return in;
}

bool VehicleController::EnsureVehicle() {
    if (vehicle_ && wheelStates_.size() == wheels.size()) {
        ApplyWheelSettings();
        return true;
    }
    RemoveVehicle();
    if (!physics_)
        return false;
    rigidbody_ = gameObject().GetComponent<Rigidbody>();
    if (!rigidbody_) {
        if (!reportedMissing_)
            Log::Error("vehicle \"" + gameObject().name() + "\": no Rigidbody on its object");
        reportedMissing_ = true;
        return false;
    }
    if (gearRatios.empty() && !reportedNoGears_) {
        Log::Warning("vehicle \"" + gameObject().name() + "\": no gear ratios, using one gear");
        reportedNoGears_ = true;
    }
    rigidbody_->SetCanSleep(false);
    btRigidBody* body = rigidbody_->body();
    raycaster_ = std::make_unique<VehicleRaycaster>(physics_->bullet(), *body, wheelsSkipBodies);
    const btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    for (const WheelSettings& w : wheels) {
        // Axle towards −X: Bullet's forward is up × axle, which is then +Z.
        vehicle_->addWheel(ToBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           w.suspensionRestLength, w.radius, tuning, w.front);
    }
    wheelStates_.assign(wheels.size(), WheelState{});
    ApplyWheelSettings();
    vehicle_->resetSuspension();
    return true;
}

void VehicleController::RemoveVehicle() {
    vehicle_.reset();
    raycaster_.reset();
    wheelStates_.clear();
}

void VehicleController::ApplyWheelSettings() {
    const Vec3 com = rigidbody_->centerOfMass();
    const float weight = rigidbody_->mass() * glm::length(physics_->gravity());
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const WheelSettings& w = wheels[std::size_t(i)];
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        // Bullet's chassis frame is the body's, at the centre of mass.
        info.m_chassisConnectionPointCS =
            ToBt(w.position + Vec3(0.0f, w.suspensionRestLength, 0.0f) - com);
        info.m_suspensionRestLength1 = w.suspensionRestLength;
        info.m_maxSuspensionTravelCm = w.suspensionTravel * 100.0f;
        info.m_wheelsRadius = w.radius;
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingRelaxation = w.suspensionDamping;
        info.m_wheelsDampingCompression = w.suspensionCompression;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
        info.m_bIsFrontWheel = w.front;
        // Bullet clips each spring at 6000 N by default, less than a heavy van's wheel
        // carries; never clip a load the vehicle can have.
        info.m_maxSuspensionForce = 10.0f * weight;
    }
}

void VehicleController::BeforePhysicsStep(float dt) {
    if (!isActiveAndEnabled() || !EnsureVehicle())
        return;
    if (rigidbody_->isKinematic() || !rigidbody_->inSimulation()) {
        // Held by code (a finished level): nothing drives or brakes it.
        braking_ = false;
        return;
    }
    if (gearbox_.shifting() && RunningRoutines("ChangeGear") == 0)
        gearbox_.SetShifting(false);  // its routine was stopped before it finished

    DriverInputs in = GatherInputs();
    in.Clamp();
    lastInputs_ = in;

    // Steering eases towards the angle asked for: at the turning speed away from straight
    // ahead, at the return speed back towards it.
    const float target = in.steer * maxSteerAngle;
    const float away = steerSpeed * in.steerSpeedScale * dt;
    const float back = steerSpeed * in.returnSpeedScale * dt;
    if (away == back) {
        steerAngle_ = std::clamp(target, steerAngle_ - away, steerAngle_ + away);
    } else {
        steerAngle_ = SteerTowards(steerAngle_, target, away, back);
    }

    const float speedKmh = speed();
    const Gearbox::Output out =
        gearbox_.Step(GearboxSettings(), in.throttle, in.brake, speedKmh, dt);
    if (out.shiftTo)
        StartRoutine("ChangeGear", ChangeGear(*out.shiftTo));
    const float drive = engineRunning_ ? out.drive : 0.0f;
    braking_ = out.brake > 0.0f;

    int driven = 0, handbraked = 0;
    for (const WheelSettings& w : wheels) {
        driven += w.driven ? 1 : 0;
        handbraked += w.handbrake ? 1 : 0;
    }
    const float count = float(std::max<std::size_t>(wheels.size(), 1));
    const float weight = rigidbody_->mass() * glm::length(physics_->gravity());
    // Bullet's brake is the largest impulse per step that a wheel may spend to stop its
    // contact point rolling; it never pushes past a standstill, so rolling resistance
    // and brakes both go through it. Standing still with nothing driving, the wheels
    // hold with up to the whole weight, which keeps the vehicle put even on a slope.
    const bool holding = drive == 0.0f && std::fabs(speedKmh) <= standstillSpeed;
    const float brakeImpulse =
        (out.brake * maxBrakeForce + rollingResistance * weight) * dt / count;
    const float holdImpulse = weight * dt / count;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const WheelSettings& w = wheels[std::size_t(i)];
        const bool handbrakeOn = in.handbrake && w.handbrake;
        float force = (w.driven && driven > 0) ? drive * maxEngineForce / float(driven) : 0.0f;
        float brake = brakeImpulse;
        if (handbrakeOn) {
            force = 0.0f;
            brake += handbrakeForce * dt / float(handbraked);
        }
        if (holding)
            brake = std::max(brake, holdImpulse);
        vehicle_->applyEngineForce(force, i);
        vehicle_->setBrake(brake, i);
        vehicle_->setSteeringValue(w.steered ? glm::radians(steerAngle_) : 0.0f, i);
    }
    vehicle_->updateVehicle(dt);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        info.m_rotation = std::remainder(info.m_rotation, 2.0f * kPi);
    }
}

void VehicleController::OnLateUpdate() {
    PlaceWheelVisuals();
}

void VehicleController::PlaceWheelVisuals() {
    if (!vehicle_)
        return;
    const Transform& root = transform();
    const Quat rootRotation = root.rotation();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const WheelSettings& w = wheels[std::size_t(i)];
        GameObject* visual = w.visual.get();
        if (!visual)
            continue;
        WheelState& state = wheelStates_[std::size_t(i)];
        Transform& t = visual->transform();
        if (!state.baseKnown) {
            state.base = glm::inverse(rootRotation) * t.rotation();
            state.baseKnown = true;
        }
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        const float travel = w.suspensionRestLength - info.m_raycastInfo.m_suspensionLength;
        const Vec3 hub = w.position + Vec3(0.0f, travel, 0.0f);
        const Quat steer = glm::angleAxis(info.m_steering, Vec3(0, 1, 0));
        const Quat roll = glm::angleAxis(info.m_rotation, Vec3(1, 0, 0));
        if (t.parent() == &root) {
            // A child of the car (as built): the pose is the local one, with no trip
            // through the world and back.
            t.SetLocalPosition(hub);
            t.SetLocalRotation(steer * roll * state.base);
        } else {
            t.SetPosition(root.TransformPoint(hub));
            t.SetRotation(rootRotation * steer * roll * state.base);
        }
    }
}

}  // namespace engine
