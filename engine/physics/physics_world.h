#pragma once
// The physics world: Bullet's discrete dynamics world behind the game's rigid bodies,
// colliders, triggers and ray casts. It is both an engine module (stepped by the frame
// loop) and an engine service (found by the components):
//
//   auto& pw = engine.Provide<PhysicsWorld>(std::make_unique<PhysicsWorld>(engine));
//   engine.AddModule(pw);
//   ... in a component: engine().Find<PhysicsWorld>()
//
// One physics step (FixedStep, 0.02 s of scaled time, 0..n per frame):
//   1. pending changes are applied (colliders added/removed, compounds rebuilt), then
//      poses are pushed from transforms into Bullet: kinematic bodies every step; static
//      colliders, triggers and dynamic bodies when their transform (or a parent's) changed
//   2. step listeners' BeforePhysicsStep (see physics_step_listener.h)
//   3. Bullet steps by exactly dt, without sub-steps or interpolation, so a run is
//      repeatable bit for bit; Bullet actions (bullet().addAction, e.g. a raycast vehicle)
//      run inside this
//   4. dynamic bodies' poses are written into their transforms
//   5. step listeners' AfterPhysicsStep
//   6. events, each kind sorted by the creation order of the colliders involved:
//      OnTriggerExit, then OnTriggerEnter, then OnCollisionEnter
//
// Event delivery: to every enabled component of the object that holds the collider and,
// when that collider is part of a rigidbody on a parent object, to the rigidbody's object
// too (once per event). Objects pending destroy or inactive receive nothing.
//   - Triggers: enter/exit per collider pair. A compound body entering a trigger with two
//     colliders gives two enters (the trigger's object gets one per collider, the body's
//     object one per collider). `other` is the collider on the other side. A body or
//     trigger disabled or destroyed while touching sends the exit to the side still alive
//     at once (the gone side's Collider& is valid during the call).
//   - Collisions: enter once when two objects (bodies or static colliders) begin touching,
//     again only after they separated. Only pairs with a dynamic body collide; kinematic
//     against static or kinematic gives no event. See collision.h for what it carries.
// Callbacks may destroy, disable or create objects; events of colliders that left the
// simulation meanwhile are dropped.
//
// Ray casts see bodies and static colliders of the layers in the mask; triggers only when
// asked. They apply pending changes first, so a collider moved by code is hit where its
// transform says.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;  // a struct in Bullet (clang warns on a mismatched tag)

namespace engine {

class Collider;
class ContactTracker;
class Engine;
class PhysicsStepListener;
class Rigidbody;

// Whether a ray cast hits triggers.
enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld : public EngineModule {
  public:
    // Ray length used when no maximum is given, metres. Finite on purpose: Bullet misses
    // everything with an infinite or FLT_MAX ray.
    static constexpr float kUnbounded = 1e4f;
    // Layer mask with every layer 0..31.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Engine& engine() const { return engine_; }

    // m/s², world axes. Default (0, -9.81, 0).
    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    // One physics step of dt seconds (the engine calls it; tests may too).
    void FixedStep(float dt) override;

    // Closest hit along the ray from `origin` in `direction` (any length but zero) within
    // `maxDistance` metres (longer rays are cut to kUnbounded), on colliders whose object's layer
    // is in `layerMask` (bit n = layer n). False, with `hit` untouched, when nothing is hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = kUnbounded, uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kUnbounded,
                 uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    // Whether the bounds that the broadphase keeps of any collider of the mask's layers
    // overlap the box from `min` to `max` (world axes). Looser than a shape test: false
    // means that no ray inside the box can hit anything of those layers, so a fan of rays
    // in open space costs one query.
    bool AnyBoundsIn(const Vec3& min, const Vec3& max, uint32_t layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore);

    // Whether a sphere of `radius` metres at `centre` overlaps (touches or cuts into) any
    // collider whose object's layer is in `layerMask`; triggers count only when asked.
    // Colliders it lies wholly inside count too. False for a radius that is not > 0.
    bool CheckSphere(const Vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Ignore);

    // Applies pending collider/body changes and pushes moved transforms into Bullet now
    // (each step and ray cast does this by itself).
    void SyncTransforms();

    // Listeners are called in the order they were added; see physics_step_listener.h.
    // The listener must stay alive until it is removed.
    void AddStepListener(PhysicsStepListener& listener);
    void RemoveStepListener(PhysicsStepListener& listener);

    // The Bullet world, for modules that add their own Bullet actions or constraints (the
    // raycast vehicle). Bodies and colliders are managed here: do not add or remove them
    // directly. Bullet's btDefaultVehicleRaycaster works as it is: static colliders are
    // zero-mass rigid bodies, and triggers are outside its ray's filter. The broadphase
    // groups used (for a custom raycaster or contact test):
    static constexpr int kQueryGroup = 1;           // rays (Bullet's default filter group)
    static constexpr int kStaticGroup = 2;          // static colliders
    static constexpr int kKinematicGroup = 4;       // kinematic bodies
    static constexpr int kTriggerGroup = 16;        // triggers (never hit by the query group)
    static constexpr int kDynamicGroup = 64;        // dynamic bodies
    static constexpr int kTriggerQueryGroup = 128;  // rays that also hit triggers
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }

  private:
    friend class Collider;
    friend class Rigidbody;

    // Registration from the components (OnCreate … destructor, OnEnable … OnDisable).
    void Register(Collider& collider);
    void Register(Rigidbody& body);
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void QueueCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    // Takes the colliders and bodies of destroyed objects out at once: an object waits for
    // the end of its frame to be removed, but it must not collide or trigger in the steps
    // of that frame (a level replaced by a button press would still meet the old car).
    void DropDestroyed();
    // Compares every body's and placed collider's pose with the one Bullet has; skipped
    // while no transform has changed since the last comparison (every pose is as seen).
    void DetectChanges();
    void ApplyPending();
    void PlaceCollider(Collider& collider);
    void MakeStandalone(Collider& collider);
    void ReleaseStandalone(Collider& collider);
    void MoveStandalone(Collider& collider);
    void DetachFromBody(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void RemoveBodyFromBullet(Rigidbody& body);
    void Teleport(Rigidbody& body);
    void WakeBodiesNear(const std::vector<std::pair<Vec3, Vec3>>& boxes);
    void WriteBack();
    void DeliverEvents();
    // Sends OnTriggerExit(gone) to each collider in `alive` that still takes part. While
    // another event is being delivered the exits wait until it is done, so no component
    // hears an exit before the enter it belongs to.
    void DeliverExits(Collider& gone, const std::vector<Collider*>& alive);
    void FlushExits();

    Engine& engine_;                    // the engine this world serves
    Vec3 gravity_{0.0f, -9.81f, 0.0f};  // see gravity()
    uint64_t serials_ = 0;              // last creation serial handed out
    bool stepping_ = false;             // inside the listeners or the Bullet step
    int delivering_ = 0;                // depth of event deliveries under way

    // Bullet's parts, in construction order (destroyed in reverse).
    std::unique_ptr<btCollisionConfiguration> config_;   // default configuration
    std::unique_ptr<btCollisionDispatcher> dispatcher_;  // narrow phase; owns the manifolds
    std::unique_ptr<btBroadphaseInterface> broadphase_;  // dynamic AABB trees
    std::unique_ptr<btConstraintSolver> solver_;         // sequential impulse, not randomised
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;  // see bullet()
    std::unique_ptr<btOverlapFilterCallback> filter_;    // groups, and no pairs within a body
    std::unique_ptr<ContactTracker> tracker_;            // trigger and collision pairs
    struct EventScratch;
    std::unique_ptr<EventScratch> eventScratch_;  // DeliverEvents' lists, kept for their storage

    std::vector<Collider*> known_;                   // every collider that found this world
    std::vector<Rigidbody*> knownBodies_;            // every body that found this world
    std::vector<Collider*> colliders_;               // live colliders, by creation serial
    std::vector<Rigidbody*> bodies_;                 // live bodies, by creation serial
    std::vector<Collider*> pending_;                 // colliders to (re)place before the next use
    std::vector<std::pair<Vec3, Vec3>> movedBoxes_;  // scratch: bounds of moved statics, m
    uint64_t comparedAtEdit_ = UINT64_MAX;           // World::watchedEdits() at the last comparison
    std::vector<std::pair<int, Rigidbody*>> writeOrder_;  // scratch: bodies by depth
    std::vector<PhysicsStepListener*> listeners_;         // in the order added
    std::vector<PhysicsStepListener*> listenerScratch_;   // FixedStep's copy, for its storage
    std::vector<Collider*> doomedColliders_;              // scratch: DropDestroyed's colliders
    std::vector<Rigidbody*> doomedBodies_;                // scratch: DropDestroyed's bodies
    // Exits waiting for the event under way: the collider gone, the sides to tell.
    std::vector<std::pair<Collider*, std::vector<Collider*>>> deferredExits_;
};

}  // namespace engine
