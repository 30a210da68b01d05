#pragma once
// The wheels' ray casts for VehicleController's raycast vehicle: hits every solid
// collider (static colliders, kinematic and dynamic bodies) except the vehicle's own body
// and triggers. Bullet's default vehicle raycaster sees rigid bodies only and would miss
// the static ground, and it hits the vehicle's own body when a mount sits inside it.
//
// Box hits are measured exactly: Bullet's ray test against a box is an iterative convex
// cast whose error grows with the box, a few millimetres on a ground box a few hundred
// metres wide. That noise in the suspension length is enough to keep a parked car
// bouncing, so boxes (and compounds made only of boxes) are measured in closed form, and
// only other shapes go through Bullet's ray test; each collider the ray's bounds cross is
// measured once.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace engine {

class VehicleRaycaster : public btVehicleRaycaster {
  public:
    // skipBodies: the rays pass through dynamic bodies (other vehicles) and find only the
    // static and kinematic world (a replayed ghost's wheels, which must not ride on the
    // player's car).
    VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject& self, bool skipBodies = false)
        : world_(world), self_(self), skipBodies_(skipBodies) {}

    // The collision object hit (opaque to Bullet), or null.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

  private:
    btDynamicsWorld& world_;
    const btCollisionObject& self_;
    bool skipBodies_;
};

}  // namespace engine
