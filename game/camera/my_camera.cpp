#include "game/camera/my_camera.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/camera_math.h"

namespace game {

void MyCamera::OnStart() {
    InvokeRepeating("check", 1.0, RaysCaster.refreshrate, [this] { check(); });
    Rotation.Begin(transform());
}

void MyCamera::check() {
    hit = RaysCaster.castray(engine(), transform().position(), transform().forward());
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
    const engine::MaterialRef& material = renderer->instanceMaterial();
    const float v = material->GetFloat(kTransparency);
    material->SetFloat(kTransparency, camera_math::Lerp(v, blocking ? 0.0f : 1.0f,
                                                        2.0f * engine().time().deltaTime()));
}

void MyCamera::OnPointerDrag(engine::Vec2 /*deltaPixels*/) {
    Rotation.drag = true;
}

void MyCamera::OnPointerUp() {
    Rotation.drag = false;
}

}  // namespace game
