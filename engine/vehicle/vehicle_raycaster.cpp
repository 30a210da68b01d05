/*
 * Answers one wheel ray at a time by narrowing a single best fraction of the segment, which starts
 * at 1 (the far end) and can only fall. castRay builds a WheelRay for the call and hands it to the
 * broadphase, which feeds candidate colliders to process. Process filters them and sends each to
 * the box measurement or to Bullet's own test, and both write the same fraction, normal and object
 * when they find something strictly nearer. castRay then turns the survivor into Bullet's result.
 * Nothing is kept between casts, so the order in which colliders arrive matters only for exact
 * ties.
 */
#include "engine/vehicle/vehicle_raycaster.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Where the segment from..to (world) enters the box, as a fraction of the segment, with
// the world normal of the face entered. False when it does not enter it.
bool EnterBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    // In the box's own space the faces are axis-aligned, so each axis can be clipped separately.
    // Fractions along the segment stay the same in both spaces, because the pose is rigid.
    const btVector3 a = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the segment either lies
        // between them for its whole length or misses the box.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i])
                return false;
            continue;
        }
        // Example: half height 0.5, ray from y = 1 to y = -1, so d = -2. t0 = 0.75 and t1 = 0.25
        // are swapped, and the ray enters the +y face at 0.25.
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        btScalar faceSide = -1;  // entering through the −half face
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSide = 1;
        }
        // The last face pair to be entered is the one where the ray gets into the box, so the
        // largest entry fraction gives both the distance and the normal's axis.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = faceSide;
        }
        leave = std::min(leave, t1);
        // Left one pair of faces before entering another: no overlap. This also rejects boxes
        // behind the start (leave below 0) or beyond the end (enter above 1).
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

// The wheel's ray through the broadphase: each solid collider whose bounds it crosses is
// measured once, boxes (and compounds made of boxes) in closed form, anything else by
// Bullet's own ray test of that object alone. The nearest hit wins.
struct WheelRay : btBroadphaseRayCallback {
    WheelRay(btCollisionWorld& world, const btCollisionObject& self, const btVector3& from,
             const btVector3& to, bool skipBodies)
        : world(world), self(self), from(from), to(to), skipBodies(skipBodies) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // The broadphase's bounds test multiplies by these inverses, so an axis with no
            // movement gets a huge finite value instead of a division by zero.
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[unsigned(i)] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        // The direction has unit length, so this is the segment's length in metres, the limit for
        // the broadphase's bounds test.
        m_lambda_max = dir.dot(to - from);
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start cannot be beaten, so later colliders are not measured.
        if (fraction <= btScalar(0))
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self || !object->hasContactResponse())
            return true;
        // The filter of a default ray query (group default, mask all).
        if (!(proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter))
            return true;
        if (skipBodies && (proxy->m_collisionFilterGroup & PhysicsWorld::kDynamicGroup))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (Box(object, *static_cast<const btBoxShape*>(shape), pose))
                return true;
        } else if (shape->isCompound() && AllBoxes(*static_cast<const btCompoundShape*>(shape))) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            bool measured = true;
            // Stops at the first child box that contains the ray's start; the whole compound then
            // goes to Bullet's test. Hits already taken from earlier children stay valid, since
            // the fraction only falls.
            for (int i = 0; i < compound->getNumChildShapes() && measured; ++i)
                measured = Box(object, *static_cast<const btBoxShape*>(compound->getChildShape(i)),
                               pose * compound->getChildTransform(i));
            if (measured)
                return true;
        }
        Bullet(object);
        return true;
    }

    static bool AllBoxes(const btCompoundShape& compound) {
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE)
                return false;
        // An empty compound does not count as made of boxes.
        return compound.getNumChildShapes() > 0;
    }

    // Measures one box; false when the ray starts inside it (Bullet's test decides then).
    bool Box(const btCollisionObject* object, const btBoxShape& box, const btTransform& pose) {
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btVector3 a = pose.invXform(from);
        bool inside = true;
        for (int i = 0; i < 3; ++i)
            inside = inside && a[i] >= -half[i] && a[i] <= half[i];
        // A start on the surface counts as inside too, since EnterBox finds no entry face for it.
        if (inside)
            return false;
        btScalar f = 0;
        btVector3 normal;
        // Strictly nearer: of two equal hits the first one stays, and a box touched exactly at the
        // segment's end is no hit.
        if (EnterBox(box, pose, from, to, f, normal) && f < fraction) {
            fraction = f;
            hitNormal = normal;
            hit = object;
        }
        return true;
    }

    void Bullet(const btCollisionObject* object) {
        btCollisionWorld::ClosestRayResultCallback one(from, to);
        // Starting from the best fraction so far lets Bullet discard anything farther away, and
        // the three hit fields stay as they are unless this object is nearer.
        one.m_closestHitFraction = fraction;
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(object),
                                        object->getCollisionShape(), object->getWorldTransform(),
                                        one);
        if (one.hasHit() && one.m_closestHitFraction < fraction) {
            fraction = one.m_closestHitFraction;
            hitNormal = one.m_hitNormalWorld.normalized();
            hit = object;
        }
    }

    btCollisionWorld& world;
    const btCollisionObject& self;
    btVector3 from, to;
    btTransform fromPose, toPose;
    btScalar fraction = 1;
    btVector3 hitNormal{0, 1, 0};
    // Null means nothing was hit, and then hitNormal holds only its default. Not owned.
    const btCollisionObject* hit = nullptr;
    bool skipBodies = false;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    WheelRay ray(world_, self_, from, to, skipBodies_);
    world_.getBroadphase()->rayTest(from, to, ray);
    // On a miss the result is left untouched, so the caller has to check the returned pointer
    // first.
    if (!ray.hit)
        return nullptr;
    result.m_distFraction = ray.fraction;
    // With from at height 1, to at height 0 and a fraction of 0.25, the contact point is at height
    // 0.75.
    result.m_hitPointInWorld = from.lerp(to, ray.fraction);
    result.m_hitNormalInWorld = ray.hitNormal;
    return const_cast<btCollisionObject*>(ray.hit);
}

}  // namespace engine
