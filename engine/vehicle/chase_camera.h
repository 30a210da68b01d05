#pragma once
// The driving camera: follows the active player vehicle (VehicleController::ActivePlayer)
// from behind and above and looks a little ahead of it. It only moves its own transform
// (put it on the camera object); drawing comes from the renderer.
//
// Each frame, after every update (OnLateUpdate), on scaled time:
//   - the heading it follows turns towards the vehicle's heading (its +Z flattened onto
//     the ground) with rotationSmoothing;
//   - its position moves towards `distance` behind and `height` above the vehicle along
//     that heading with positionSmoothing;
//   - it looks at the point `lookAhead` in front of the vehicle, `lookHeight` above it.
// Smoothing is exponential and frame-rate independent, so the camera glides over the
// vehicle's physics steps instead of jumping with them. A new vehicle to follow (the first
// one, or after the active vehicle changed) is taken at once, without a swoop across the
// level. With no active vehicle, or at time scale 0, the camera stays where it is.

#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {

class VehicleController;

class ChaseCamera : public Component {
  public:
    // Behind the vehicle, metres along its heading. Default 6.
    float distance = 6.0f;
    // Above the vehicle's origin, metres. Default 2.5.
    float height = 2.5f;
    // The look-at point's distance in front of the vehicle's origin, metres. Default 3.
    float lookAhead = 3.0f;
    // The look-at point's height above the vehicle's origin, metres. Default 1.
    float lookHeight = 1.0f;
    // How quickly the position catches up, 1/s: the gap shrinks by e^(−rate·t). Default 6.
    float positionSmoothing = 6.0f;
    // How quickly the followed heading catches up, 1/s (as above). Default 4.
    float rotationSmoothing = 4.0f;

    // The vehicle being followed (null before the first one).
    VehicleController* following() const { return following_.get(); }

    void OnLateUpdate() override;

  private:
    // Where the camera wants to be for the vehicle at `origin` seen along `heading`.
    Vec3 DesiredPosition(const Vec3& origin, float heading) const;
    void LookAt(const Vec3& point);

    Ref<VehicleController> following_;  // see following()
    float heading_ = 0.0f;              // followed heading, radians about +Y from +Z towards +X
};

}  // namespace engine
