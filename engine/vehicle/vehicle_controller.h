#pragma once
// The vehicle controller: makes the object it sits on a drivable car on Bullet's raycast
// vehicle. Put it on the vehicle's root, next to a Rigidbody (mass, centre of mass); the
// body's colliders are on child objects; the wheels are rays (see wheel_settings.h) and
// the content's wheel objects are only drawn (no colliders on them).
//
// Set-up: content fills the tunable fields below per vehicle type (any time; they are
// read every physics step; a changed number of wheels rebuilds the raycast vehicle). The
// engine starts off: the game calls StartEngine().
//
// Each physics step (a PhysicsWorld step listener, before Bullet steps):
//   1. driver inputs: what code set with SetDriverInputs, merged (driver_inputs.h) with,
//      for the active player vehicle, what the engine's player seat's driver gives
//      (player_seat.h). The controller reads no device itself: the game's driver
//      component maps keys, game controllers and on-screen controls into DriverInputs.
//   2. steering moves towards input × maxSteerAngle at steerSpeed (times the inputs'
//      steerSpeedScale turning away from straight ahead, returnSpeedScale back); the gearbox
//      (gearbox.h) turns the pedals into drive and brake; a killed engine, neutral or a
//      gear change gives no drive.
//   3. per wheel: drive force, brakes, handbrake, rolling resistance; standing still
//      with no drive the wheels hold the vehicle (no creeping, no rocking); then the
//      raycast vehicle updates (suspension, tyre forces).
// After the frame's updates (OnLateUpdate) the wheel objects are placed: suspension
// travel, steering, rolling.
//
// Engine-wide: the active player vehicle (ActivePlayer, kept in the engine's PlayerSeat):
// the player-controlled vehicle most recently enabled or started; it clears when that
// vehicle is disabled or destroyed. The player's driver drives only it.
//
// Units: newtons, metres, kilograms, seconds (scaled time), degrees for angles, km/h for
// speeds. Axes: the vehicle drives along its +Z, +X is its right, +Y up.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_step_listener.h"
#include "engine/vehicle/driver_inputs.h"
#include "engine/vehicle/gearbox.h"
#include "engine/vehicle/indicator_mode.h"
#include "engine/vehicle/wheel_settings.h"

class btRaycastVehicle;

namespace engine {

class DriverInputSource;
class Engine;
class PhysicsWorld;
class Rigidbody;
class VehicleRaycaster;

class VehicleController : public Component, public PhysicsStepListener {
  public:
    VehicleController();
    ~VehicleController() override;

    // --- tunables (the mass is the Rigidbody's)

    // Drive force at the wheels in first gear with the gas floored, newtons, shared by
    // the driven wheels (higher gears give less, by their ratio). Default 4000.
    float maxEngineForce = 4000.0f;
    // Brake force with the pedal floored, newtons, shared by all wheels. Default 9000.
    float maxBrakeForce = 9000.0f;
    // Handbrake force, newtons, shared by the wheels marked `handbrake`. Default 6000.
    float handbrakeForce = 6000.0f;
    // Steering lock of the steered wheels, degrees. Default 35.
    float maxSteerAngle = 35.0f;
    // How fast the steered wheels turn towards the angle asked for, degrees per second:
    // from straight to full lock in maxSteerAngle / steerSpeed seconds. Default 100.
    float steerSpeed = 100.0f;
    // Top speed forwards, km/h. Default 70.
    float topSpeed = 70.0f;
    // Top speed in reverse, km/h. Default 20.
    float topSpeedReverse = 20.0f;
    // Forward gear ratios, first gear first, falling (at least one). Gears change up and
    // down by speed. Default {3.4, 2.1, 1.4, 1.0}.
    std::vector<float> gearRatios{3.4f, 2.1f, 1.4f, 1.0f};
    // Reverse gear ratio. Default 3.4 (reverse pulls like first gear).
    float reverseGearRatio = 3.4f;
    // Duration of a gear change, seconds of scaled time; no drive meanwhile. Default 0.25.
    float shiftTime = 0.25f;
    // Automatic handling: seconds standing still with the brake (in reverse: the gas)
    // still held before the direction changes. Default 0.3.
    float reverseDelay = 0.3f;
    // Below this speed, km/h either way, the vehicle counts as standing still (it is held
    // there when nothing drives it). Default 1.
    float standstillSpeed = 1.0f;
    // Rolling resistance as a fraction of the vehicle's weight, shared by the wheels and
    // acting on each wheel not being driven: coasting, the vehicle slows by about
    // rollingResistance × 9.81 m/s² (from 30 km/h to a stop in some 35 m). Default 0.1.
    float rollingResistance = 0.1f;
    // Driven by the player's input; only a player-controlled vehicle becomes the active
    // player vehicle. Default true.
    bool playerControlled = true;
    // Who else drives this vehicle: asked for its inputs every physics step (merged with
    // SetDriverInputs'), like the player's seat asks its driver, at the same moment (a
    // replay of a recorded run, which may also RestoreGearbox there). Not owned; clear it
    // before it goes away. Default null.
    DriverInputSource* inputSource = nullptr;
    // The wheels pass through other vehicles' bodies and stand only on the static and
    // kinematic world (a replayed ghost). Read when the vehicle is built. Default false.
    bool wheelsSkipBodies = false;
    // The wheels, usually four. Default none (a vehicle without wheels just sits).
    std::vector<WheelSettings> wheels;

    // --- engine

    void StartEngine() { engineRunning_ = true; }
    void KillEngine() { engineRunning_ = false; }
    // Default false. A vehicle with its engine off gets no drive; steering and brakes
    // still work and it rolls to a stop.
    bool engineRunning() const { return engineRunning_; }

    // --- gearbox (see gearbox.h)

    // Semi-automatic handling: the direction follows the selected gear. Default false
    // (automatic handling).
    void SetSemiAutomatic(bool semi) { gearbox_.SetSemiAutomatic(semi); }
    bool semiAutomatic() const { return gearbox_.semiAutomatic(); }
    // Neutral: no drive force. Default false.
    void SetNeutral(bool neutral) { gearbox_.SetNeutral(neutral); }
    bool neutral() const { return gearbox_.neutral(); }
    // −1 reverse, 0 first forward gear, 1.. higher forward gears. Default 0.
    int currentGear() const { return gearbox_.gear(); }
    // The gear change, run as a routine named "ChangeGear" on this controller:
    //     vehicle.StartRoutine("ChangeGear", vehicle.ChangeGear(-1));
    // Cuts the drive for shiftTime seconds of scaled time, then selects `gear` (−1
    // reverse, 0 first forward gear; out of range is clamped and logged). When several
    // run at once, the one started last decides. The controller starts it itself for
    // its automatic changes.
    Routine ChangeGear(int gear);
    // A gear change is in progress.
    bool changingGear() const { return gearbox_.shifting(); }
    // Puts the gearbox where a recorded step had it (gear, neutral, handling, a change in
    // progress): a replay calls it from its inputSource, so the step drives as the
    // recorded one did whatever the frames did meanwhile.
    void RestoreGearbox(int gear, bool neutral, bool semiAutomatic, bool shifting);

    // --- driving state

    // Speed along the vehicle, km/h: > 0 forwards, < 0 backwards. 0 before it simulates.
    float speed() const;
    // Steering as the wheels have it now, −1 (full left) .. +1 (full right).
    float steerInput() const { return maxSteerAngle > 0.0f ? steerAngle_ / maxSteerAngle : 0.0f; }
    // Angle of the steered wheels, degrees, > 0 right.
    float steerAngle() const { return steerAngle_; }
    // The merged driver inputs of the last physics step.
    const DriverInputs& lastInputs() const { return lastInputs_; }
    // Inputs from code (a scripted driver, a test), held every step until changed and
    // merged with the player's driver's for the active player vehicle. Default: nothing
    // pressed.
    void SetDriverInputs(const DriverInputs& inputs) { driverInputs_ = inputs; }
    const DriverInputs& driverInputs() const { return driverInputs_; }

    // --- lights

    // Which indicator lamps blink. Default Off. Setting a new mode starts its blinking
    // with the lamps on.
    void SetIndicatorMode(IndicatorMode mode);
    IndicatorMode indicatorMode() const { return indicatorMode_; }
    // The blinking lamps are lit: on for 0.4 s, off for 0.4 s of scaled time, from when
    // the mode was set. Always false with Off.
    bool indicatorLampOn() const;
    // Low-beam headlights. Default false.
    void SetLowBeamHeadLights(bool on) { lowBeam_ = on; }
    bool lowBeamHeadLights() const { return lowBeam_; }
    // The brake lights: the last physics step braked with the brake pedal (or with the
    // gas pedal while reversing under automatic handling).
    bool brakeLightsOn() const { return braking_; }
    // The reversing lights: reverse gear is selected.
    bool reverseLightsOn() const { return gearbox_.gear() < 0; }

    // --- engine-wide

    // The active player vehicle of `e` (see player_seat.h), or null.
    static VehicleController* ActivePlayer(const Engine& e);

    // --- Bullet, for debugging and benchmarks: null until the first physics step.
    btRaycastVehicle* raycastVehicle() const { return vehicle_.get(); }

    // Blink period of the indicators: half on, half off, nanoseconds of scaled time.
    static constexpr int64_t kIndicatorHalfPeriodNanos = 400'000'000;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void BeforePhysicsStep(float dt) override;

  private:
    struct WheelState;

    Gearbox::Settings GearboxSettings() const;
    bool EnsureVehicle();
    void RemoveVehicle();
    void ApplyWheelSettings();
    DriverInputs GatherInputs() const;
    void PlaceWheelVisuals();
    void Claim();
    void Unclaim();
    void Release();

    Gearbox gearbox_;                                   // gear, neutral, handling; see gearbox.h
    bool engineRunning_ = false;                        // see engineRunning()
    IndicatorMode indicatorMode_ = IndicatorMode::Off;  // see indicatorMode()
    int64_t indicatorSinceNanos_ = 0;                   // scaled time the mode was set, ns
    bool lowBeam_ = false;                              // see lowBeamHeadLights()
    bool braking_ = false;                              // see brakeLightsOn()
    float steerAngle_ = 0.0f;                           // see steerAngle(), degrees
    DriverInputs driverInputs_;                         // see SetDriverInputs()
    DriverInputs lastInputs_;                           // see lastInputs()
    uint64_t shiftSerial_ = 0;               // counts ChangeGear starts; the newest one decides
    Ref<VehicleController> previousPlayer_;  // the active player vehicle this one replaced

    PhysicsWorld* physics_ = nullptr;  // while enabled, with a PhysicsWorld service
    Rigidbody* rigidbody_ = nullptr;   // this object's, found when the vehicle is built
    bool listening_ = false;           // registered as a step listener
    bool reportedMissing_ = false;     // a missing Rigidbody / PhysicsWorld was logged
    bool reportedNoGears_ = false;     // empty gearRatios were logged
    std::unique_ptr<VehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<WheelState> wheelStates_;  // one per wheel of vehicle_
};

}  // namespace engine
