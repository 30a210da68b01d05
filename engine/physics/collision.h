#pragma once
// A collision as seen by the component receiving OnCollisionEnter: every field describes
// the OTHER side (what hit the receiver), the contact is in world space.

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    // The other side's collider that touched (for a compound body, the child collider of
    // the deepest contact point). Never null in a delivered collision.
    Collider* collider = nullptr;
    // The other side's rigidbody, null when the other side is a static collider.
    Rigidbody* rigidbody = nullptr;
    // World contact point on the other side's surface, metres. Default 0.
    Vec3 point{0.0f};
    // World contact normal, unit length, pointing from the other side towards the
    // receiver (the direction the receiver is pushed). Default 0.
    Vec3 normal{0.0f};
    // Speed of the two sides relative to each other at the contact point just before the
    // step that brought them together, m/s. Default 0.
    float relativeSpeed = 0.0f;

    // The other side's rigidbody object when it has one, else the collider's object.
    GameObject& gameObject() const;
    // Transform of gameObject().
    Transform& transform() const;
};

}  // namespace engine
