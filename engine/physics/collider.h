#pragma once
// Colliders: the shapes that bodies collide with, triggers detect and rays hit.
// BoxCollider, SphereCollider, CapsuleCollider and MeshCollider derive from this.
//
// Who a collider belongs to:
//   - With an enabled Rigidbody on its own object or on a parent (the nearest such), it
//     is a child of that body's compound shape, placed by its transform relative to the
//     body. attachedRigidbody() is that body.
//   - Otherwise it is static: attachedRigidbody() is null and its pose follows its
//     transform every physics step (code, tweens or a moved parent may move it).
//   - A trigger (isTrigger) never pushes anything. It detects bodies (dynamic or
//     kinematic) overlapping it and sends OnTriggerEnter/OnTriggerExit. A trigger under a
//     rigidbody moves with the body's transform and reports to the body's object too;
//     it never detects its own body, static colliders or other triggers.
//
// Layer and tag are those of the collider's GameObject (ray casts filter by layer).
// Sizes honour the transform's lossy scale (the product of the local scales up the chain).
//
// Lifecycle: a collider takes part from OnEnable to OnDisable (deactivating its object
// or destroying it removes it; touching triggers get their OnTriggerExit at once).
// Changes (size, centre, trigger flag, new parent) are applied lazily before the next
// physics step or ray cast. Needs a PhysicsWorld service (see physics_world.h); without
// one the collider logs an error and does nothing.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/pose_watch.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    ~Collider() override;

    // A trigger detects overlaps instead of colliding. Default false.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Centre of the shape in the object's local space, metres before scale. Default 0.
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The body this collider is part of; null for a static collider. Before the collider
    // joined the simulation this is the body it is about to join.
    Rigidbody* attachedRigidbody() const;
    // True while the collider is enabled, active and known to a PhysicsWorld.
    bool inSimulation() const { return live_; }
    // Order in which colliders and bodies were created (1, 2, 3 …); events are sorted by it.
    uint64_t creationSerial() const { return serial_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    Collider();
    // The shape in the collider's own frame (its centre at the origin), with the object's
    // lossy `scale` applied. Null when the collider cannot make a shape (logged).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    // Derived classes call this when a field that changes the shape was set.
    void ShapeChanged();

  private:
    friend class ContactTracker;
    friend class PhysicsWorld;
    friend class Rigidbody;

    Rigidbody* FindRigidbody() const;

    // Read every step for each static collider: kept together.
    bool live_ = false;                          // between OnEnable and OnDisable, with a world
    bool pending_ = false;                       // queued for (re)placement in the world
    std::unique_ptr<btCollisionObject> object_;  // static/trigger: its own Bullet object
    PoseWatch watch_;  // static/trigger: up to the root; child of a body: up to the body

    PhysicsWorld* world_ = nullptr;            // found in OnCreate; null without a PhysicsWorld
    uint64_t serial_ = 0;                      // creation order, from the world's counter
    bool isTrigger_ = false;                   // see isTrigger()
    Vec3 center_{0.0f};                        // see center()
    bool shapeDirty_ = true;                   // shape_ must be rebuilt
    bool placedTrigger_ = false;               // placed in the world as a trigger
    Rigidbody* body_ = nullptr;                // the body it is part of (or follows, for a trigger)
    int childIndex_ = -1;                      // index in body_'s compound, -1 when not a child
    Vec3 builtScale_{1.0f};                    // lossy scale shape_ was built for
    std::unique_ptr<btCollisionShape> shape_;  // the collider's own shape
    std::unique_ptr<btCompoundShape> offsetShape_;  // static/trigger with a centre offset
};

}  // namespace engine
