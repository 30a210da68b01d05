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
//
// Reversing (lookBackInReverse): while the vehicle is in reverse gear (and not in
// neutral), the heading it follows is the vehicle's turned half round, so the camera swings
// round the car at rotationSmoothing, to ahead of it and above, and looks back over the
// car's tail at the ground it backs into (from reverseHeight, at reverseLookAhead past the
// tail); out of reverse it swings back behind. A vehicle taken up in reverse is seen from
// the front at once.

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
    // Swing round to look back over the tail while the vehicle is in reverse gear (see
    // above). Default false: the camera always looks the way the vehicle faces.
    bool lookBackInReverse = false;
    // Looking back: the height above the vehicle's origin and the look-at point's distance
    // past its tail, metres, taken in step with the swing (the car sits between the lens
    // and the ground it backs into, so the view rises and looks farther). Defaults 3.4, 4.5.
    float reverseHeight = 3.4f;
    float reverseLookAhead = 4.5f;

    // The vehicle being followed (null before the first one).
    VehicleController* following() const { return following_.get(); }
    // The camera is turning to, or looking back over, the tail of the vehicle it follows
    // (lookBackInReverse and the vehicle in reverse gear, as of the last OnLateUpdate).
    bool lookingBack() const { return lookingBack_; }
    // How far round the followed heading is from the vehicle's own, 0 (behind it, looking
    // the way it faces) .. 1 (ahead of it, looking back), as of the last OnLateUpdate.
    float swing() const { return swing_; }

    void OnLateUpdate() override;

  private:
    // Where the camera wants to be for the vehicle at `origin` seen along `heading`.
    Vec3 DesiredPosition(const Vec3& origin, float heading) const;
    void LookAt(const Vec3& point);

    Ref<VehicleController> following_;  // see following()
    float heading_ = 0.0f;              // followed heading, radians about +Y from +Z towards +X
    bool lookingBack_ = false;          // see lookingBack()
    float swing_ = 0.0f;                // see swing()
    float back_ = 0.0f;  // 0..1: how much of the reversing look is taken (eases with the swing)
};

}  // namespace engine
