#pragma once
// Turns Bullet's contact manifolds after a step into the game's events: which collider
// pairs started or stopped overlapping in a trigger, and which pairs of objects (bodies or
// static colliders) began touching. Internal to engine/physics; PhysicsWorld delivers.
//
// Trigger pairs are kept per collider (a compound body's colliders each have their own
// pair with a trigger); touching means a contact point at distance <= 0 this step, and
// trigger manifolds are cleared after reading so a pair that stopped overlapping is seen
// at once. Collision pairs are kept per object: they begin touching with a contact point
// at distance <= kTouchDistance and count as separated once Bullet dropped every contact
// point between them (farther apart than its contact breaking threshold, 2 cm).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

class btCollisionDispatcher;
class btCollisionObject;
class btPersistentManifold;

namespace engine {

class Collider;
class Rigidbody;

class ContactTracker {
  public:
    // Largest contact distance that counts as touching for a collision enter, metres.
    static constexpr float kTouchDistance = 0.0f;

    struct TriggerEvent {
        Collider* trigger = nullptr;  // the trigger collider
        Collider* other = nullptr;    // the collider overlapping it
    };
    struct CollisionEvent {
        // Side A and side B: the touching collider and its body (null for a static one).
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        Vec3 pointOnA{0.0f};         // world contact point on A's surface, metres
        Vec3 pointOnB{0.0f};         // world contact point on B's surface, metres
        Vec3 normalOnB{0.0f};        // world normal pointing from B towards A, unit
        float relativeSpeed = 0.0f;  // m/s at the contact point, from pre-step velocities
    };

    // Reads every manifold of the step just done. Fills the trigger pairs that ended and
    // began, and the collision pairs that began, each sorted by the creation serials of the
    // colliders involved. The ended pairs are forgotten at once; the begun ones are only
    // remembered when their enter is committed (CommitTriggerEnter), so a collider removed
    // before its enter was delivered never reports an exit.
    void Update(btCollisionDispatcher& dispatcher, std::vector<TriggerEvent>& exits,
                std::vector<TriggerEvent>& enters, std::vector<CollisionEvent>& collisions);
    void CommitTriggerEnter(const TriggerEvent& pair);
    // Forgets and returns every trigger pair that `collider` is part of (either side).
    std::vector<TriggerEvent> TakeTriggerPairs(const Collider& collider);
    // Forgets the collision pairs of the object (body or static collider) with this serial.
    void ForgetObject(uint64_t serial);
    void Clear();

    // The collider behind a Bullet object: for a body, its compound child `childIndex`.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // A body's compound children, in order; empty for any other object.
    static std::span<Collider* const> BodyColliders(const btCollisionObject* object);
    // The body an object belongs to: the body itself, or the body a trigger follows.
    static Rigidbody* OwnerBody(const btCollisionObject* object);

  private:
    struct TriggerPair {
        uint64_t low = 0;   // the smaller creation serial of the two colliders
        uint64_t high = 0;  // the larger one
        TriggerEvent pair;
        friend bool operator<(const TriggerPair& a, const TriggerPair& b) {
            return a.low != b.low ? a.low < b.low : a.high < b.high;
        }
        friend bool operator==(const TriggerPair& a, const TriggerPair& b) {
            return a.low == b.low && a.high == b.high;
        }
    };
    struct ObjectPair {
        uint64_t low = 0;   // the smaller creation serial of the two objects
        uint64_t high = 0;  // the larger one
        friend auto operator<=>(const ObjectPair&, const ObjectPair&) = default;
    };

    // A pair of objects in contact this step, before the pairs are merged.
    struct Candidate {
        ObjectPair key;
        bool eligible = false;  // close enough to count as touching
        float distance = 0.0f;  // of the deepest point, metres (negative: penetrating)
        CollisionEvent event;
        std::size_t order = 0;  // position in the step's manifold order (keeps sorts stable)
    };
    // Update's working lists, cleared and refilled every step; kept for their storage.
    struct Scratch {
        std::vector<TriggerPair> now;           // trigger pairs overlapping this step
        std::vector<Candidate> candidates;      // object pairs in contact this step
        std::vector<TriggerPair> ended, begun;  // trigger pairs that ended / began
        std::vector<TriggerPair> kept;          // trigger pairs still overlapping
        std::vector<ObjectPair> touching;       // object pairs touching after this step
        std::vector<const Candidate*> started;  // object pairs that began touching
    };

    // Update's phases: each manifold read into the scratch lists, then the trigger pairs and
    // the collision pairs compared with the last step's.
    void ReadTriggerManifold(btPersistentManifold& m);
    void ReadContactManifold(const btPersistentManifold& m);
    void DiffTriggers(std::vector<TriggerEvent>& exits, std::vector<TriggerEvent>& enters);
    void DiffCollisions(std::vector<CollisionEvent>& collisions);

    std::vector<TriggerPair> triggers_;  // overlapping now, sorted
    std::vector<ObjectPair> touching_;   // touching now, sorted
    Scratch scratch_;                    // see Scratch
};

}  // namespace engine
