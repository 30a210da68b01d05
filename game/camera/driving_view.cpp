/*
 * Late in each frame, the code works out a goal pose for the top or driver view from the active
 * car and moves the lens a time-based share of the way there; in the chase view it leaves the pose
 * to the ChaseCamera. Switching views stores the choice and then applies the lens settings, which
 * has no effect until OnStart has read the store and saved the scene's own lens values. The mode,
 * the followed car and the eased heading carry over from frame to frame.
 */
#include "game/camera/driving_view.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/camera/camera_math.h"
#include "game/level/drive_and_door.h"
#include "game/progress/progress_store.h"

namespace game {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;

// The share of the remaining gap closed in `dt` seconds at `rate` per second.
float CatchUp(float rate, float dt) {
    // At rate 6 and dt 1/60 s this is 1 − e^(−0.1), about 0.095 of the gap. Two half steps close
    // as much as one whole step, which keeps the glide independent of frame rate. A rate of zero
    // or below closes the gap at once.
    return rate > 0.0f ? 1.0f - std::exp(-rate * dt) : 1.0f;
}

// A view turned `yaw` radians about +Y, then tipped `pitch` radians down.
Quat YawPitch(float yaw, float pitch) {
    // The right-hand factor acts first, so the tip is about the view's own sideways axis and the
    // yaw then turns the tipped view.
    return glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
}

}  // namespace

std::string_view DrivingView::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Chase:
            return "chase";
        case Mode::Top:
            return "top";
        case Mode::Driver:
            return "driver";
    }
    return "chase";
}

std::optional<DrivingView::Mode> DrivingView::ModeNamed(std::string_view name) {
    for (int m = 0; m < kModeCount; ++m)
        if (ModeName(Mode(m)) == name)
            return Mode(m);
    return std::nullopt;
}

engine::VehicleController* DrivingView::vehicle() const {
    return engine::VehicleController::ActivePlayer(engine());
}

bool DrivingView::reverseView() const {
    const engine::VehicleController* car = vehicle();
    return car && car->currentGear() < 0 && !car->neutral() && DrivingCamera &&
           DrivingCamera->activeInHierarchy();
}

void DrivingView::SetView(Mode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    // Stored even before OnStart, where Apply does nothing yet; OnStart then takes its mode from
    // the store.
    ProgressStore::Of(*this).SetInt(kViewKey, int(mode));
    Apply();
}

void DrivingView::NextView() {
    SetView(Mode((int(mode_) + 1) % kModeCount));
}

void DrivingView::SetNorthUp(bool northUp) {
    northUp_ = northUp;
    ProgressStore::Of(*this).SetInt(kNorthUpKey, northUp ? 1 : 0);
    ShowNorthUp();
}

void DrivingView::ShowNorthUp() {
    if (NorthUpCaption)
        NorthUpCaption->text = northUp_ ? "Top view: north up" : "Top view: car up";
}

void DrivingView::OnCreate() {
    SceneControllers::Set(*this);
}

void DrivingView::OnStart() {
    const ProgressStore store = ProgressStore::Of(*this);
    const int stored = store.GetInt(kViewKey);
    // A stored number outside 0..2 falls back to Chase, so the cast never yields a mode without a
    // view.
    mode_ = stored >= 0 && stored < kModeCount ? Mode(stored) : Mode::Chase;
    northUp_ = store.GetInt(kNorthUpKey) == 1;
    if (DrivingCamera) {
        if (auto* lens = DrivingCamera->GetComponent<engine::Camera>()) {
            // Must be read before the Apply below, which overwrites both values when the stored
            // view is Top or Driver; the chase view could not get them back otherwise.
            chaseFieldOfView_ = lens->fieldOfView;
            chaseLensShift_ = lens->portraitLensShift;
        }
    }
    started_ = true;
    Apply();
    ShowNorthUp();
}

void DrivingView::Apply() {
    if (!started_ || !DrivingCamera)
        return;
    if (auto* chase = DrivingCamera->GetComponent<engine::ChaseCamera>())
        chase->SetEnabled(mode_ == Mode::Chase);
    if (auto* lens = DrivingCamera->GetComponent<engine::Camera>()) {
        lens->fieldOfView = mode_ == Mode::Chase ? chaseFieldOfView_
                            : mode_ == Mode::Top ? topFieldOfView
                                                 : driverFieldOfView;
        // Straight down or from the seat, the car and the road are already in the middle.
        lens->portraitLensShift = mode_ == Mode::Chase ? chaseLensShift_ : 0.0f;
    }
}

void DrivingView::Target(const engine::VehicleController& car, Vec3& position,
                         Quat& rotation) const {
    const engine::Transform& t = car.transform();
    if (mode_ == Mode::Top) {
        position = t.position() + Vec3(0.0f, topHeight, 0.0f);
        rotation = YawPitch(northUp_ ? 0.0f : topHeading_, 0.5f * kPi);
        return;
    }
    Vec3 seat = t.position();
    if (const auto* doors = car.gameObject().GetComponent<DriveAndDoor>(); doors && doors->Driver)
        seat = doors->Driver->transform().position();
    // The eye offset turns with the car's rotation, not the figure's, so a turn of the figure on
    // its seat does not swing the view.
    position = seat + t.rotation() * driverEye;
    rotation = t.rotation() * glm::angleAxis(glm::radians(driverPitch), Vec3(1, 0, 0));
}

void DrivingView::OnLateUpdate() {
    if (!DrivingCamera)
        return;
    // Done before the Chase return, so the button follows the camera in every view; the comparison
    // limits SetActive to actual changes.
    if (ViewButton && ViewButton->activeSelf() != DrivingCamera->activeInHierarchy())
        ViewButton->SetActive(DrivingCamera->activeInHierarchy());
    if (mode_ == Mode::Chase)
        return;
    engine::VehicleController* car = vehicle();
    if (!car)
        return;
    engine::Transform& lens = DrivingCamera->transform();
    const Vec3 forward = car->transform().forward();
    // A nose pointing almost straight up or down has no usable compass direction, so the last
    // heading is kept.
    const bool level = forward.x * forward.x + forward.z * forward.z > 1e-6f;
    // Zero faces +Z and π/2 faces +X, matching a yaw about +Y in YawPitch.
    const float heading = level ? std::atan2(forward.x, forward.z) : topHeading_;
    // Chase returns earlier and leaves following_ alone, so coming back to Top or Driver with the
    // same car glides from where the chase camera left the lens.
    const bool fresh = following_.get() != car;
    const float dt =
        float(engine().time().scaledDeltaNanos()) / float(engine::Time::kNanosPerSecond);
    if (fresh) {
        following_ = engine::Ref<engine::VehicleController>(car);
        topHeading_ = heading;
    } else if (dt > 0.0f) {
        // Wrapped to −π..π to turn the short way: from 3.0 to −3.0 the raw difference is −6.0, but
        // the turn becomes about +0.28.
        const float turn = std::remainder(heading - topHeading_, 2.0f * kPi);
        topHeading_ = std::remainder(topHeading_ + turn * CatchUp(topSmoothing, dt), 2.0f * kPi);
    }
    Vec3 position;
    Quat rotation;
    Target(*car, position, rotation);
    // A new car is taken even when dt is zero; otherwise a zero dt leaves the lens where it is.
    if (fresh) {
        lens.SetPosition(position);
        lens.SetRotation(rotation);
    } else if (dt > 0.0f) {
        const float k = CatchUp(mode_ == Mode::Top ? topSmoothing : driverSmoothing, dt);
        lens.SetPosition(camera_math::Lerp(lens.position(), position, k));
        lens.SetRotation(camera_math::Nlerp(lens.rotation(), rotation, k));
    }
}

}  // namespace game
