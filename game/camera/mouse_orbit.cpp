/*
 * Late in each frame the code turns the stored yaw and pitch, changed by a drag or a steady spin,
 * into a rotation and a position round the target.
 */
#include "game/camera/mouse_orbit.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/axes.h"
#include "engine/physics/rigidbody.h"
#include "game/camera/cam_rotation.h"

namespace game {

float MouseOrbit::ClampAngle(float angle, float min, float max) {
    return CamRotation::ClampAngle(angle, min, max);
}

void MouseOrbit::SetCanDrag(bool state) {
    canDrag = state;
    // Keeps the two flags opposite; setting canDrag alone leaves the spin on and drags ignored.
    AutoRotate = !state;
}

void MouseOrbit::OnStart() {
    const engine::Vec3 angles = transform().eulerAngles();
    // Yaw is the Euler angle about y and pitch the one about x, hence the swap.
    x = angles.y;
    y = angles.x;
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>())
        body->SetFreezeRotation(true);
}

void MouseOrbit::OnLateUpdate() {
    if (engine::GameObject* orbited = target.get()) {
        if (!AutoRotate && canDrag) {
            if (const auto* axes = engine().Find<engine::Axes>()) {
                x += axes->Axis("Mouse X") * xSpeed * 0.02f;
                y -= axes->Axis("Mouse Y") * ySpeed * 0.02f;
            }
        }
        y = ClampAngle(y, yMinLimit, yMaxLimit);
        const engine::Quat rotation = engine::QuatFromEuler({y, x, 0.0f});
        // Stepping back along the rotated z axis keeps the target straight ahead.
        const engine::Vec3 position =
            rotation * engine::Vec3(0.0f, 0.0f, -distance) + orbited->transform().position();
        transform().SetRotation(rotation);
        transform().SetPosition(position);
    }
    // Added after placement, so it shows next frame, and it runs on without a target.
    if (!canDrag || AutoRotate)
        x += rotatespeed;
}

}  // namespace game
