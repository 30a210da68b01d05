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

// A hull collider's shape, with a box that lies wholly inside it (its core, in the
// shape's own space): a ray from outside the hull's box through the core hits the hull,
// so a query that only asks whether anything is hit need not measure the hull's outside
// (see MeshCollider). Bullet's own ray test finds nothing for a ray that starts inside a
// hull, hence the outer box. getUserIndex() of such a shape is kCoredHull.
constexpr int kCoredHull = 0x48554c4c;
class CoredHullShape : public btConvexHullShape {
  public:
    btVector3 coreMin{1, 1, 1}, coreMax{-1, -1, -1};  // empty when coreMin > coreMax
    btVector3 outerMin{0, 0, 0}, outerMax{0, 0, 0};   // the hull's box, its margin included
    // The points become `kept` (a hull's corners).
    void KeepPoints(const btAlignedObjectArray<btVector3>& kept) {
        m_unscaledPoints.resize(0);
        for (int i = 0; i < kept.size(); ++i)
            m_unscaledPoints.push_back(kept[i]);
    }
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
