#pragma once
// Conversions between the engine's glm types and Bullet's, and the tags the physics world
// puts on its Bullet objects. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace engine::physics_detail {

// btCollisionObject::getUserIndex() of the world's objects; getUserPointer() is the
// Rigidbody (kBody) or the Collider (kStatic, kTrigger).
enum ObjectKind : int {
    kBody = 1,     // a Rigidbody's compound
    kStatic = 2,   // a static collider
    kTrigger = 3,  // a trigger collider
};

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(const Quat& q, const Vec3& p) {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vec3 ToGlm(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat ToGlm(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::physics_detail
