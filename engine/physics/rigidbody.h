#pragma once
// A rigid body: makes its object move under gravity, forces and collisions.
//
// Shape: the compound of every Collider on this object and on child objects that have no
// nearer Rigidbody of their own, each placed by its transform relative to this object.
// Triggers among them are not part of the shape (they follow the body and report to it).
// The compound is rebuilt lazily (before the next physics step or ray cast) when colliders
// are added, removed, enabled, disabled, resized or re-parented. A body without colliders
// stays out of the simulation.
//
// Pose: each physics step writes a dynamic body's pose into its transform (world pose →
// local pose under the parent). A transform moved by code between steps (teleport, a moved
// parent) moves the body there, keeping its velocity. A kinematic body follows its
// transform and pushes dynamic bodies out of its way.
//
// The Bullet frame: body()'s world transform is the object's world pose moved by
// centerOfMass() (in the object's local axes); the compound's children are placed
// relative to that frame. body() is created with the component and stays the same object
// until it is destroyed, so a raycast vehicle may keep the pointer. Anything that refers
// to body() (a raycast vehicle, a constraint) must be removed from the Bullet world in
// the referrer's OnDisable: the body leaves the world when this component or its object
// is disabled or destroyed.
//
// Units: metres, kilograms, seconds, newtons, radians; world axes (see math.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/pose_watch.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms, > 0. Default 1.
    float mass() const { return mass_; }
    void SetMass(float kg);
    // A kinematic body is moved only by its transform; it is not affected by gravity,
    // forces or collisions. Switching a moving body to kinematic stops it where it is;
    // switching back starts it at rest. Default false.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    // When set, collisions and torques never rotate the body. Default false.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Fraction of the linear velocity lost per second, 0..1. Default 0.
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    // Fraction of the angular velocity lost per second, 0..1. Default 0.05.
    float angularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    // Centre of mass in the object's local axes, metres from its origin (not scaled).
    // Default 0 (a car lowers it for stability).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local);
    // When cleared, the body never falls asleep (a driven vehicle). Default true: a body
    // that barely moves for 2 s sleeps until something touches, moves or pushes it.
    bool canSleep() const { return canSleep_; }
    void SetCanSleep(bool canSleep);
    bool IsSleeping() const;
    // When cleared, the body touches nothing and nothing finds it: no collisions, no
    // triggers, no ray casts, sphere checks or wheel rays see it; it only moves (a replayed
    // ghost of a run). Its own vehicle's wheels still find the ground. Default true.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);

    // Velocity of the centre of mass, m/s in world axes. Setting it wakes the body;
    // kinematic bodies ignore it (their velocity comes from their transform's motion).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    // Forces act during the next physics step only, then they are cleared; call them every
    // OnPhysicsStep for a lasting push. Newtons (torque N·m), world axes. Wake the body.
    // Kinematic bodies ignore them.
    void AddForce(const Vec3& force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition);
    void AddTorque(const Vec3& torque);

    // The Bullet body (never null). See "The Bullet frame" above.
    btRigidBody* body() const { return body_.get(); }
    // True while the body is in the Bullet world (enabled, active, with colliders).
    bool inSimulation() const;
    // Order in which colliders and bodies were created (1, 2, 3 …).
    uint64_t creationSerial() const { return serial_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Collider;
    friend class ContactTracker;
    friend class PhysicsWorld;

    void ApplyMassProps();
    void MarkDirty();

    float mass_ = 1.0f;             // see mass()
    bool isKinematic_ = false;      // see isKinematic()
    bool freezeRotation_ = false;   // see freezeRotation()
    float linearDamping_ = 0.0f;    // see linearDamping()
    float angularDamping_ = 0.05f;  // see angularDamping()
    Vec3 centerOfMass_{0.0f};       // see centerOfMass()
    bool canSleep_ = true;          // see canSleep()
    bool detectCollisions_ = true;  // see detectCollisions()

    PhysicsWorld* world_ = nullptr;              // found in OnCreate; null without a PhysicsWorld
    uint64_t serial_ = 0;                        // creation order, from the world's counter
    bool live_ = false;                          // between OnEnable and OnDisable, with a world
    bool dirty_ = false;                         // compound or mass must be rebuilt
    bool inWorld_ = false;                       // body_ is in the Bullet world
    std::unique_ptr<btRigidBody> body_;          // the Bullet body, for the component's lifetime
    std::unique_ptr<btCompoundShape> compound_;  // current shape, children owned by colliders
    std::vector<Collider*> attached_;  // every collider attached (triggers too), by serial
    std::vector<Collider*> children_;  // compound children in order
    PoseWatch watch_;                  // this object up to the root (teleport check)
    Vec3 builtScale_{1.0f};            // lossy scale the compound was built for
    // Before each step (for Collision::relativeSpeed): velocity m/s, angular velocity
    // rad/s and centre of mass in metres, world axes.
    Vec3 preVelocity_{0.0f};
    Vec3 preAngularVelocity_{0.0f};
    Vec3 preCenter_{0.0f};
};

}  // namespace engine
