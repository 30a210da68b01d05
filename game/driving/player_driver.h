#pragma once
// The player's driver: the one place that turns what the player (or the autopilot, on
// the player's behalf) does into the DriverInputs of the player's vehicle. It sits in the
// driving scene and registers as the driver of the engine's player seat
// (engine/vehicle/player_seat.h) while enabled; each physics step the active player
// vehicle asks it for its inputs.
//
// Merged each step (driver_inputs.h), in this order:
//   1. the autopilot's inputs (SetAutopilotInputs), while it drives;
//   2. the keyboard, by `keys` (from the game's data), then the console's drive axes,
//      then the game controllers' stick and triggers (Input's pad axes);
//   3. the on-screen controls of the control scheme in force (`scheme`), those of its
//      list in `schemeControls` that are active and enabled, in list order. Controls of
//      the other schemes are not read.
// The keyboard, the drive axes and the game controllers work in every scheme; the web
// build's touches and tilt reach it as contacts and acceleration of the Input service,
// through the scheme's controls.
//
// The player's tuning (control_settings.h) is read at its start and on every
// ApplySettings: the steering speeds go with every step's inputs, the tilt's dead zone and
// level to the tilt controls, left-handed mirrors `mirrored` (the on-screen controls),
// the camera distance scales `camera`'s distance and height, and with auto-reverse off
// the player's vehicle is kept on semi-automatic handling (the brake only brakes; R from
// the gear buttons). Turned back on, the handling goes back to automatic only where this
// put it aside: once a gear button has picked a gear (GearChosen), the semi-automatic
// handling is the player's, and stays with the gear they chose.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "engine/vehicle/driver_input_source.h"
#include "engine/vehicle/driver_inputs.h"
#include "engine/vehicle/on_screen_control.h"
#include "game/driving/control_scheme.h"
#include "game/driving/control_settings.h"
#include "game/driving/key_bindings.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class ChaseCamera;
class Input;
class VehicleController;
}  // namespace engine

namespace game {

class PlayerDriver : public engine::Component, public engine::DriverInputSource {
  public:
    // The driving scene's driver, or null outside it.
    static PlayerDriver* Of(const engine::Engine& e) {
        return SceneControllers::Get<PlayerDriver>(e);
    }

    // The keys that drive (content fills them from its data). Default: none.
    KeyBindings keys;
    // The on-screen controls of each scheme's panel, by scheme (content fills them).
    std::array<std::vector<engine::Ref<engine::OnScreenControl>>, kControlSchemeCount>
        schemeControls;

    // scene: the on-screen controls' root, mirrored for a left-handed player. Default none.
    engine::Ref<engine::GameObject> mirrored;
    // scene: the chase camera whose distance the player tunes. Default none.
    engine::Ref<engine::ChaseCamera> camera;

    // Reads the player's settings from the store and puts each where it acts.
    void ApplySettings();
    const ControlSettings& settings() const { return settings_; }

    // The scheme whose on-screen controls drive. Default SteeringWheel.
    void SetControlScheme(ControlScheme s) { scheme_ = s; }
    ControlScheme scheme() const { return scheme_; }

    // A gear button picked a gear of the player's vehicle (GameManager::ChangeGear): its
    // semi-automatic handling is now the player's, not the auto-reverse setting's.
    void GearChosen();

    // What the autopilot presses, merged in every step until changed; {} lets go.
    void SetAutopilotInputs(const engine::DriverInputs& inputs) { autopilot_ = inputs; }
    const engine::DriverInputs& autopilotInputs() const { return autopilot_; }
    // The autopilot pressed a pedal, steered or pulled the handbrake of `vehicle` in some step
    // since it was made (a car made anew, at a restart, starts clean): a run of that car is
    // not the player's own drive, so it counts for no ghost, best time or stars.
    bool AutopilotDrove(const engine::VehicleController& vehicle) const {
        return autopilotDrove_.get() == &vehicle;
    }
    // While set (a demonstration drive), the autopilot's inputs are the only ones: the
    // keys, the game controllers and the on-screen controls drive nothing, and the
    // player's steering speeds are left out (the autopilot plans with the car's own).
    // Default false.
    void SetAutopilotOnly(bool only) { autopilotOnly_ = only; }
    // Told, every physics step, what the player's vehicle was given: these inputs merged
    // with the car's own code-set ones and clamped, as the car takes them (the ghost's
    // recorder). Default none.
    std::function<void(const engine::VehicleController&, const engine::DriverInputs&)> stepWatcher;
    bool autopilotOnly() const { return autopilotOnly_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

    // engine::DriverInputSource: the merged inputs described at the top.
    engine::DriverInputs DriverInputsFor(const engine::VehicleController& vehicle) override;

  private:
    // The keyboard, the drive axes and the game controllers, merged.
    engine::DriverInputs DeviceInputs(const engine::Input& input) const;
    bool AnyHeld(const engine::Input& input, const std::vector<std::string>& keyNames) const;

    void KeepHandling();

    ControlScheme scheme_ = ControlScheme::SteeringWheel;  // see scheme()
    ControlSettings settings_;                             // see settings()
    bool mirroredNow_ = false;                             // `mirrored` is mirrored as of now
    float baseDistance_ = -1.0f;  // the camera's own distance and height, before tuning
    float baseHeight_ = 0.0f;
    engine::Ref<engine::VehicleController> madeSemiAutomatic_;     // the car this put on it
    engine::DriverInputs autopilot_;                               // see SetAutopilotInputs()
    engine::Ref<const engine::VehicleController> autopilotDrove_;  // see AutopilotDrove()
    bool autopilotOnly_ = false;                                   // see SetAutopilotOnly()
};

}  // namespace game
