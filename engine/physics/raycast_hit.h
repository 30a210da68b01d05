#pragma once
// What a ray cast hit (PhysicsWorld::Raycast).

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    // World position of the hit on the collider's surface, metres. Default 0.
    Vec3 point{0.0f};
    // World surface normal at the hit, unit length, pointing back towards the ray. Default 0.
    Vec3 normal{0.0f};
    // Distance from the ray's origin to `point`, metres. Default 0.
    float distance = 0.0f;
    // The collider hit. Null when nothing was hit.
    Collider* collider = nullptr;
    // The hit collider's rigidbody (on its object or a parent), null for static colliders.
    Rigidbody* rigidbody = nullptr;
    // The rigidbody's transform when there is one, else the collider's. Null when nothing
    // was hit.
    Transform* transform = nullptr;
};

}  // namespace engine
