/*
 * Casts rays for the camera and turns a press into a new orbit target. castray follows a ray its
 * caller gives, Pick builds one from the pointer, and both write the same hit record, so it
 * describes whichever cast ran last. Pick reaches the orbit through the MyCamera beside the given
 * transform, and hands over by setting targetObject and raising Arrange.
 */
#include "game/camera/rays.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/axes.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/camera/my_camera.h"

namespace game {
namespace {

engine::GameObject* HitObject(const engine::RaycastHit& h) {
    return h.transform ? &h.transform->gameObject() : nullptr;
}

}  // namespace

engine::GameObject* Rays::castray(engine::Engine& engine, const engine::Vec3& position,
                                  const engine::Vec3& direction) {
    engine::PhysicsWorld* physics = engine.Find<engine::PhysicsWorld>();
    if (!physics || !physics->Raycast(position, direction, hit)) {
        hit = engine::RaycastHit{};
        return nullptr;
    }
    hitted = HitObject(hit);
    return hitted.get();
}

bool Rays::Accepts(const engine::GameObject& object) const {
    const bool tagged = object.CompareTag(Tag);
    const bool onLayer = object.layer() == layer;
    // With the default layer 8 and tag "Player" just the last case can hold, so a "Player" object
    // on layer 3 is refused.
    return (layer == 0 && !Tag.empty() && tagged) || (Tag.empty() && layer != 0 && onLayer) ||
           (tagged && onLayer);
}

void Rays::Pick(engine::Transform& trans) {
    engine::Engine& e = trans.gameObject().engine();
    const engine::Axes* axes = e.Find<engine::Axes>();
    if (!axes || (axes->touches().empty() && !axes->ButtonDown("Fire1")))
        return;
    const engine::Camera* camera = engine::Camera::Main(e.world());
    engine::PhysicsWorld* physics = e.Find<engine::PhysicsWorld>();
    if (!camera || !physics)
        return;
    ray = camera->ScreenPointToRay(axes->pointerPosition());
    if (!physics->Raycast(ray.origin, ray.direction, hit, kPickDistance)) {
        hit = engine::RaycastHit{};
        hitted = nullptr;
        return;
    }
    engine::GameObject* picked = HitObject(hit);
    if (picked && Accepts(*picked)) {
        MyCamera* owner = trans.gameObject().GetComponent<MyCamera>();
        SPOTON_ASSERT(owner != nullptr, "Rays::Pick is given the transform of its own MyCamera");
        CamRotation& orbit = owner->Rotation;
        // A finger held down brings Pick here call after call; without this test each one would
        // raise Arrange again for the same target.
        if (orbit.targetObject.get() != picked) {
            orbit.targetObject = picked;
            orbit.Arrange = true;
        }
    }
    // Set even when Accepts refused the object.
    hitted = picked;
}

}  // namespace game
