#pragma once
// A plain orbit camera: keeps its object on a sphere round a target, looking at it,
// spins round it on its own, and turns with the player's drag instead while dragging is
// allowed (SetCanDrag, for the scene's controls to bind). No zoom, no smoothing, no
// retargeting. The spin and the drag gains are per frame (0.02 per frame for a drag), not
// scaled by measured time. Angles in degrees, distances in metres. Reads the "Mouse X"
// and "Mouse Y" axes (engine/input/axes.h); without an Axes service drags read as none.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {

class MouseOrbit : public engine::Component {
  public:
    // --- fields, in declaration order
    engine::Ref<engine::GameObject> target;  // scene: the object orbited. Default none.
    float distance = 10.0f;                  // scene: orbit radius, metres. Default 10.
    float xSpeed = 250.0f;  // scene: yaw gain, 0.02 × this degrees per axis unit. Default 250.
    float ySpeed = 120.0f;  // scene: pitch gain, 0.02 × this degrees per axis unit. Default 120.
    float yMinLimit = -20.0f;  // scene: lowest pitch, degrees. Default -20.
    float yMaxLimit = 80.0f;   // scene: highest pitch, degrees. Default 80.
    float rotatespeed = 5.0f;  // scene: spin added to the yaw per frame, degrees. Default 5.

  private:
    float x = 0.0f;          // current yaw, degrees; never wrapped. Starts at 0.
    float y = 0.0f;          // current pitch, degrees. Starts at 0.
    bool AutoRotate = true;  // spinning; false while dragging is allowed. Starts true.

  public:
    bool canDrag = false;  // scene: dragging allowed. Default false.

    // The current yaw and pitch, degrees.
    float yaw() const { return x; }
    float pitch() const { return y; }
    bool autoRotating() const { return AutoRotate; }

    // canDrag ← state; spinning ← not state.
    void SetCanDrag(bool state);
    // Same rule as CamRotation::ClampAngle.
    static float ClampAngle(float angle, float min, float max);

    // Set-up: the angles from the object's rotation; a rigid body on it stops turning.
    void OnStart() override;
    // The orbit step.
    void OnLateUpdate() override;
};

}  // namespace game
