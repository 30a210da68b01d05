#include "engine/vehicle/vehicle_raycaster.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestRayResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self || !object->hasContactResponse())
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorld) override {
        // Called for each hit nearer than the best so far; for a compound's child the
        // "triangle index" is the child's index.
        child = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(hit, normalInWorld);
    }
    const btCollisionObject& self;
    int child = -1;  // compound child of the nearest hit, or −1
};

// Where the segment from..to (world) enters the box, as a fraction of the segment, with
// the world normal of the face entered. False when it does not enter it.
bool EnterBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 a = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i])
                return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        btScalar faceSide = -1;  // entering through the −half face
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSide = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = faceSide;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    if (axis < 0)
        return false;  // starts inside: leave Bullet's answer
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    SolidRay ray(from, to, self_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit())
        return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;

    const btCollisionObject* hit = ray.m_collisionObject;
    const btCollisionShape* shape = hit->getCollisionShape();
    btTransform pose = hit->getWorldTransform();
    if (shape->isCompound() && ray.child >= 0) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (ray.child < compound->getNumChildShapes()) {
            pose = pose * compound->getChildTransform(ray.child);
            shape = compound->getChildShape(ray.child);
        }
    }
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btScalar fraction = 0;
        btVector3 normal;
        if (EnterBox(*static_cast<const btBoxShape*>(shape), pose, from, to, fraction, normal)) {
            result.m_distFraction = fraction;
            result.m_hitPointInWorld = from.lerp(to, fraction);
            result.m_hitNormalInWorld = normal;
        }
    }
    return const_cast<btCollisionObject*>(hit);
}

}  // namespace engine
