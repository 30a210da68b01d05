/*
 * Gathers the autopilot's, the devices' and the on-screen controls' inputs into one DriverInputs
 * for the player's vehicle, and applies the stored tuning to the tilt controls, screen layout,
 * camera and car. It takes the player seat on enable and gives it up on disable; in between,
 * DriverInputsFor answers for each step. ApplySettings loads the settings that later steps and
 * updates then use from settings_, so a stored change has no effect here until it runs.
 */
#include "game/driving/player_driver.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/player_seat.h"
#include "engine/vehicle/tilt_control.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/mirror_layout.h"
#include "game/progress/progress_store.h"

namespace game {

void PlayerDriver::OnCreate() {
    SceneControllers::Set(*this);
}

void PlayerDriver::OnEnable() {
    engine::PlayerSeat::Of(engine()).SetDriver(this);
}

void PlayerDriver::OnStart() {
    ApplySettings();
}

// Repeated each update because the active vehicle can change after the settings were applied.
void PlayerDriver::OnUpdate() {
    KeepHandling();
}

void PlayerDriver::ApplySettings() {
    // Without a progress store (a test's bare world) the defaults hold.
    if (engine::Prefs* prefs = engine().Find<engine::Prefs>())
        settings_ = ControlSettings::Load(ProgressStore(*prefs));
    for (const engine::Ref<engine::OnScreenControl>& ref :
         schemeControls[std::size_t(ControlScheme::Tilt)]) {
        if (auto* tilt = dynamic_cast<engine::TiltControl*>(ref.get())) {
            tilt->deadZone = settings_.tiltDeadZone();
            tilt->calibration = settings_.tiltCalibration();
        }
    }
    // Mirroring is its own inverse, so it runs only when the wanted side differs from the present
    // one; a repeat call with the same setting would otherwise flip the controls back.
    if (engine::GameObject* root = mirrored.get(); root && mirroredNow_ != settings_.leftHanded()) {
        MirrorLeftRight(*root);
        mirroredNow_ = settings_.leftHanded();
    }
    if (engine::ChaseCamera* cam = camera.get()) {
        // The camera's own values are taken once, with a negative distance meaning not yet taken.
        // Scaling starts from them each time, so changes do not compound: a base of 6 gives 7.2 at
        // 120% and 6 again at 100%.
        if (baseDistance_ < 0.0f) {
            baseDistance_ = cam->distance;
            baseHeight_ = cam->height;
        }
        cam->distance = baseDistance_ * settings_.cameraDistanceScale();
        cam->height = baseHeight_ * settings_.cameraDistanceScale();
    }
    KeepHandling();
}

void PlayerDriver::KeepHandling() {
    engine::VehicleController* car = engine::VehicleController::ActivePlayer(engine());
    if (!car)
        return;
    // Only a car found on automatic is switched and remembered. One already semi-automatic is left
    // unmarked, so turning auto-reverse back on does not change its handling.
    if (!settings_.autoReverse() && !car->semiAutomatic()) {
        car->SetSemiAutomatic(true);
        madeSemiAutomatic_ = car;
    } else if (settings_.autoReverse() && madeSemiAutomatic_.get() == car) {
        // Back to the automatic handling this put aside.
        car->SetSemiAutomatic(false);
        madeSemiAutomatic_ = nullptr;
    }
}

void PlayerDriver::GearChosen() {
    // Forgetting the car is enough: KeepHandling returns only the remembered one to automatic.
    madeSemiAutomatic_ = nullptr;
}

void PlayerDriver::OnDisable() {
    engine::PlayerSeat& seat = engine::PlayerSeat::Of(engine());
    // If another driver has taken the seat meanwhile, it keeps it.
    if (seat.driver() == this)
        seat.SetDriver(nullptr);
}

bool PlayerDriver::AnyHeld(const engine::Input& input,
                           const std::vector<std::string>& keyNames) const {
    return std::any_of(keyNames.begin(), keyNames.end(),
                       [&](const std::string& k) { return input.GetKey(k); });
}

engine::DriverInputs PlayerDriver::DeviceInputs(const engine::Input& input) const {
    engine::DriverInputs in;
    engine::DriverInputs board;
    board.throttle = AnyHeld(input, keys.gas) ? 1.0f : 0.0f;
    board.brake = AnyHeld(input, keys.brake) ? 1.0f : 0.0f;
    // Left and right held together cancel to 0.
    board.steer = (AnyHeld(input, keys.steerRight) ? 1.0f : 0.0f) -
                  (AnyHeld(input, keys.steerLeft) ? 1.0f : 0.0f);
    board.handbrake = AnyHeld(input, keys.handbrake);
    in.Merge(board);

    engine::DriverInputs axes;
    // One signed axis is split into two pedals: -0.6 gives throttle 0 and brake 0.6.
    axes.throttle = std::max(0.0f, input.driveThrottle());
    axes.brake = std::max(0.0f, -input.driveThrottle());
    axes.steer = input.driveSteer();
    in.Merge(axes);

    engine::DriverInputs pad;
    pad.throttle = input.padThrottle();
    pad.brake = input.padBrake();
    pad.steer = input.padSteer();
    in.Merge(pad);
    return in;
}

engine::DriverInputs PlayerDriver::DriverInputsFor(const engine::VehicleController& vehicle) {
    engine::DriverInputs in = autopilot_;
    // Resting autopilot inputs leave the mark alone, so a car once driven by it stays marked after
    // it lets go, until another car takes the mark.
    if (autopilot_.throttle != 0.0f || autopilot_.brake != 0.0f || autopilot_.steer != 0.0f ||
        autopilot_.handbrake)
        autopilotDrove_ = &vehicle;
    if (!autopilotOnly_) {
        in.steerSpeedScale = settings_.steerSpeedScale();
        in.returnSpeedScale = settings_.returnSpeedScale();
        if (const engine::Input* input = engine().Find<engine::Input>())
            in.Merge(DeviceInputs(*input));
        // Controls add to the inputs merged so far, so the list order can matter.
        for (const engine::Ref<engine::OnScreenControl>& ref : schemeControls[std::size_t(scheme_)])
            if (engine::OnScreenControl* c = ref.get(); c && c->isActiveAndEnabled())
                c->Contribute(in);
    }
    if (stepWatcher) {
        // As the car merges and clamps them (VehicleController::BeforePhysicsStep).
        engine::DriverInputs taken = vehicle.driverInputs();
        // Worked out on a copy for the watcher; the inputs returned to the car stay unclamped and
        // without its own.
        taken.Merge(in);
        taken.Clamp();
        stepWatcher(vehicle, taken);
    }
    return in;
}

}  // namespace game
