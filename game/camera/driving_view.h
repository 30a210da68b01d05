#pragma once
// The driving views: which way the driving camera sees the player's car.
//
//   Chase   behind and above the car (the driving camera's ChaseCamera), swinging round to
//           look back over the tail while the car is in reverse gear
//   Top     straight down from `topHeight` above the car, following it; north-up (the
//           level's +Z at the top of the screen) or car-up (the car's nose at the top), a
//           setting the player keeps
//   Driver  from the driver's seat, looking out over the bonnet
//
// NextView cycles Chase → Top → Driver → Chase (the HUD's view button, the C key and a
// controller's shoulder button press it). The view in use is stored under kViewKey when it
// changes and read at level start, so the next level opens in the view the player left;
// the top view's north-up setting is stored under kNorthUpKey (1 north-up, 0 or never
// written car-up).
//
// Each frame after all updates (OnLateUpdate, on scaled time): in Chase the ChaseCamera
// places the camera and this component only keeps the ChaseCamera enabled; in Top and
// Driver the ChaseCamera is disabled and the camera is placed here, gliding towards its
// spot with exponential smoothing (frame-rate independent), taken at once for a new car.
// The driving camera's field of view and portrait lens shift are set per view (the
// chase view keeps the ones the scene gave it). The win sequence hides the driving camera
// (and so every view) and shows its own; nothing here touches that camera.

#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class Text;
class VehicleController;
}  // namespace engine

namespace game {

class DrivingView : public engine::Component {
  public:
    enum class Mode { Chase = 0, Top = 1, Driver = 2 };
    static constexpr int kModeCount = 3;

    // The driving scene's views (set when created; null once the scene has ended).
    static DrivingView* Instance(const engine::Engine& e) {
        return SceneControllers::Get<DrivingView>(e);
    }

    // Store keys (new settings of the driving screen).
    static constexpr std::string_view kViewKey = "CameraView";         // Mode as 0, 1, 2
    static constexpr std::string_view kNorthUpKey = "TopViewNorthUp";  // 1 north-up

    // "chase", "top", "driver".
    static std::string_view ModeName(Mode mode);
    // The mode of that name; nothing for any other text.
    static std::optional<Mode> ModeNamed(std::string_view name);

    // --- fields
    // scene: the driving camera (an engine::ChaseCamera and an engine::Camera on it).
    engine::Ref<engine::GameObject> DrivingCamera;
    // scene: the HUD's view button; shown only while the driving camera is (not during the
    // win sequence).
    engine::Ref<engine::GameObject> ViewButton;
    // scene: the caption of the pause panel's top-view setting ("Top view: north up" /
    // "Top view: car up"), kept in step with the setting.
    engine::Ref<engine::Text> NorthUpCaption;
    // Top view: height of the lens above the car's origin, metres. Default 16.
    float topHeight = 16.0f;
    // Top view: vertical field of view, degrees. Default 55.
    float topFieldOfView = 55.0f;
    // Driver view: the eye, metres from the seated driver figure's origin in the car's
    // frame (DriveAndDoor.Driver; the car's origin when it has none). Default: about a
    // seated figure's eye height, a little forward of the head's middle.
    engine::Vec3 driverEye{0.0f, 0.86f, 0.14f};
    // Driver view: how far down the eye looks, degrees. Default 8.
    float driverPitch = 8.0f;
    // Driver view: vertical field of view, degrees. Default 65.
    float driverFieldOfView = 65.0f;
    // How quickly the top and driver views catch up with the car, 1/s: the gap shrinks by
    // e^(−rate·t). Defaults 6 (top) and 25 (driver: close to rigid, yet smoothing the
    // physics steps).
    float topSmoothing = 6.0f;
    float driverSmoothing = 25.0f;

    Mode view() const { return mode_; }
    // Switches to `mode` and stores it (a mode in use is left as it is).
    void SetView(Mode mode);
    // Chase → Top → Driver → Chase.
    void NextView();
    // The top view's orientation: north-up (true) or car-up (false, the default).
    bool northUp() const { return northUp_; }
    void SetNorthUp(bool northUp);
    void ToggleNorthUp() { SetNorthUp(!northUp_); }

    // The player's car is in reverse gear (not in neutral) while the driving camera is on
    // screen: the reversing aids show (the chase view's swing, the rear-camera picture).
    bool reverseView() const;
    // The car the views follow (the active player vehicle), or null.
    engine::VehicleController* vehicle() const;

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    // Puts the chase camera on or off and the lens settings of `mode_` on the camera.
    void Apply();
    void ShowNorthUp();  // the setting's caption
    // The spot of the top or driver view for the car now: position and rotation.
    void Target(const engine::VehicleController& car, engine::Vec3& position,
                engine::Quat& rotation) const;

    Mode mode_ = Mode::Chase;
    bool northUp_ = false;
    bool started_ = false;  // OnStart has read the store and taken the chase lens
    float chaseFieldOfView_ = 55.0f;
    float chaseLensShift_ = 0.0f;
    engine::Ref<engine::VehicleController> following_;  // car of the last placement
    float topHeading_ = 0.0f;  // car-up: the heading the view turns with, radians
};

}  // namespace game
