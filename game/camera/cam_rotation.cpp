/*
 * Orbits a camera round a target object, with drag, zoom, idle drift and a glide back into place.
 * Begin picks a target where none is set and seeds the stored position and rotation; Move then
 * advances the orbit one step per call. Each step settles the rotation first, then the distance,
 * then the orbit point computed from both, and last moves the transform. Arrange, shared by these
 * steps, selects the glide for rotation and placement alike.
 */
#include "game/camera/cam_rotation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/axes.h"
#include "game/camera/camera_math.h"

namespace game {
namespace {

using camera_math::Lerp;
using camera_math::Nlerp;
using engine::Vec3;

constexpr float kStep = 0.02f;  // "time" per call
constexpr const char* kPlayerTag = "Player";

float AxisOf(const engine::Axes* axes, std::string_view name) {
    return axes ? axes->Axis(name) : 0.0f;
}

// The modifier zoom's chord: middle mouse button with left Alt and left Ctrl held.
bool ModifierZoomHeld(const engine::Axes* axes) {
    return axes && axes->MouseButtonHeld(engine::MouseButton::Middle) &&
           axes->KeyHeld("left alt") && axes->KeyHeld("left ctrl");
}

}  // namespace

// Wraps by one turn at most before clamping: 370 becomes 10, but 800 becomes 440 and then ends at
// max if that is lower.
float CamRotation::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return std::clamp(angle, min, max);
}

// The pitch, kept in y, goes into the first Euler slot and the yaw, kept in x, into the second.
engine::Quat CamRotation::OrbitRotation() const {
    return engine::QuatFromEuler({RoationMinMax.y, RoationMinMax.x, 0.0f});
}

void CamRotation::Begin(engine::Transform& trans) {
    engine::GameObject& self = trans.gameObject();
    if (!targetObject) {
        if (engine::GameObject* player = self.world().FindWithTag(kPlayerTag)) {
            targetObject = player;
        } else {
            // With no player to follow, an object is made straight ahead of the camera, so the
            // orbit has a centre in the current view.
            engine::GameObject& made = self.scene().CreateObject(std::string(kMadeUpTargetName));
            made.transform().SetPosition(trans.position() + trans.forward() * averageDistance);
            targetObject = &made;
        }
    }
    position = trans.position();
    rotation = trans.rotation();
    if (useCurrentLoc) {
        RoationMinMax.x = camera_math::UnsignedAngle(Vec3(1, 0, 0), trans.right());
        RoationMinMax.y = camera_math::UnsignedAngle(Vec3(0, 1, 0), trans.up());
    }
    // Steps back from the target along the view direction: with no rotation, no offset and a
    // distance of 5, a target at the origin gives (0, 0, -5). Only the field is set here, not the
    // transform.
    position = targetObject->transform().position() -
               (rotation * Vec3(0, 0, 1) * currentDistance + targetOffset);
}

// While disabled, Arrange is kept set, so the first call after enabling starts a glide instead of
// a jump.
void CamRotation::Move(engine::Transform& trans) {
    if (Enable)
        rotatearound(trans);
    else if (!Arrange)
        Arrange = true;
}

void CamRotation::rotatearound(engine::Transform& trans) {
    engine::Engine& e = trans.gameObject().engine();
    const engine::Axes* axes = e.Find<engine::Axes>();
    const float smoothFrame = e.time().smoothDeltaTime();
    float& yaw = RoationMinMax.x;
    float& pitch = RoationMinMax.y;

    // A. Rotation: one of glide, modifier zoom, drag or idle.
    if (Arrange) {
        desiredRotation = OrbitRotation();
        currentRotation = trans.rotation();
        rotation = Nlerp(currentRotation, desiredRotation, smoothFrame);
        trans.SetRotation(rotation);
    } else if (GetInput && ModifierZoomHeld(axes)) {
        // The step scales with the distance, so zooming slows close to the target. With zoomSpeed
        // 40, a distance of 10 and an axis of 1, it is 10 * -0.1 = -1.
        desiredDistance += std::abs(desiredDistance) *
                           (AxisOf(axes, "Mouse Y") * -kStep * float(zoomSpeed) * 0.125f);
    } else if (GetInput && drag) {
        yaw += AxisOf(axes, "Mouse X") * sensivety.x * kStep;
        pitch -= AxisOf(axes, "Mouse Y") * sensivety.y * kStep;
        pitch = ClampAngle(pitch, YLimit.x, YLimit.y);
        desiredRotation = OrbitRotation();
        currentRotation = trans.rotation();
        rotation = Nlerp(currentRotation, desiredRotation, zoomDampening * kStep);
        trans.SetRotation(rotation);
        idleTimer = 0.0f;
        idleSmooth = 0.0f;
    } else {
        // Idle time counts calls, not seconds: an idleWait of 1 takes about 50 calls.
        idleTimer += kStep;
        if (idleTimer > idleWait) {
            // Starts at 0.0001 and grows by a little more each call up to 1, so the drift sets in
            // gently; a drag resets it.
            idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
            if (idleRotation)
                yaw += idleSmooth * (idleSpeed * 0.001f);
        }
        pitch = ClampAngle(pitch, YLimit.x, YLimit.y);
        desiredRotation = OrbitRotation();
        currentRotation = trans.rotation();
        rotation = Nlerp(currentRotation, desiredRotation, smoothFrame);
        trans.SetRotation(rotation);
    }

    // B. Scroll zoom, in every branch.
    if (GetInput)
        desiredDistance += AxisOf(axes, "Mouse ScrollWheel") * -kStep * float(zoomSpeed) *
                           std::abs(desiredDistance);

    // C. Distance.
    desiredDistance = std::clamp(desiredDistance, DistanceMinMax.x, DistanceMinMax.y);
    // Eases by a fixed share per call: with zoomDampening 5, going from 10 to 20 first gives 11.
    currentDistance = Lerp(currentDistance, desiredDistance, zoomDampening * kStep);

    // D. Orbit point; kept while the target is gone.
    if (engine::GameObject* target = targetObject.get())
        position = target->transform().position() -
                   (rotation * Vec3(0, 0, 1) * currentDistance + targetOffset);

    // E. Placement: straight there, or easing in until within Optimizer on every axis.
    if (!Arrange) {
        trans.SetPosition(position);
        return;
    }
    const Vec3 placed = Lerp(trans.position(), position, smoothFrame * 4.0f);
    trans.SetPosition(placed);
    const Vec3 off = glm::abs(placed - position);
    // Once the glide ends, the next call places the camera exactly, so Optimizer bounds the gap
    // left on each axis at that moment.
    if (off.x < Optimizer && off.y < Optimizer && off.z < Optimizer)
        Arrange = false;
}

}  // namespace game
