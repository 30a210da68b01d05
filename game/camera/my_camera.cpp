/*
 * Runs the camera from the engine's callbacks: the update, late update and physics callbacks each
 * pass their own loop name to one dispatcher, which steps the orbit and the picker when their
 * Frame matches. A slower repeating probe records what lies straight ahead, and the fade reads
 * that record every frame, so a change in the view can go unnoticed until the next probe.
 */
#include "game/camera/my_camera.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/camera_math.h"

namespace game {

void MyCamera::OnStart() {
    InvokeRepeating("check", 1.0, RaysCaster.refreshrate, [this] { check(); });
    Rotation.Begin(transform());
}

void MyCamera::check() {
    hit = RaysCaster.castray(engine(), transform().position(), transform().forward());
    // A miss or an untagged hit leaves obstacle alone, so Fade can go on bringing the earlier one
    // back towards 1.
    if (hit && hit->CompareTag(kObstacleTag))
        obstacle = hit;
}

void MyCamera::Dispatch(everyFrameOptions loop) {
    if (Rotation.Frame == loop)
        Rotation.Move(transform());
    if (RaysCaster.Frame == loop)
        RaysCaster.Pick(transform());
}

void MyCamera::OnUpdate() {
    Dispatch(everyFrameOptions::PerFrame);
}

void MyCamera::OnLateUpdate() {
    Fade();
    Dispatch(everyFrameOptions::AfterFrame);
}

void MyCamera::OnPhysicsStep() {
    Dispatch(everyFrameOptions::PerPhysicsStep);
}

void MyCamera::Fade() {
    engine::GameObject* faded = obstacle.get();
    if (!faded)
        return;
    auto* renderer = faded->GetComponent<engine::MeshRenderer>();
    if (!renderer)
        return;
    const bool blocking = faded == hit.get();
    // With frames of 0.02 s the rate is 0.04: a blocking obstacle at 1 goes to 0.96, then to about
    // 0.92.
    const float rate = 2.0f * engine().time().deltaTime();
    auto fade = [&](engine::MeshRenderer& r) {
        const engine::MaterialRef& material = r.instanceMaterial();
        const float v = material->GetFloat(kTransparency);
        material->SetFloat(kTransparency, camera_math::Lerp(v, blocking ? 0.0f : 1.0f, rate));
    };
    fade(*renderer);
    // The parts drawn for it on children that are not hit of their own (a parked car's
    // glass and wheels; not a barrier's boom, which is an obstacle in itself).
    for (const engine::Transform* child : faded->transform().children()) {
        engine::GameObject& part = child->gameObject();
        if (auto* r = part.GetComponent<engine::MeshRenderer>();
            r && !part.GetComponent<engine::Collider>())
            fade(*r);
    }
}

void MyCamera::OnPointerDrag(engine::Vec2 /*deltaPixels*/) {
    Rotation.drag = true;
}

void MyCamera::OnPointerUp() {
    Rotation.drag = false;
}

}  // namespace game
