#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_step_listener.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Who collides with whom (broadphase masks). A pair is tested only when each side's group
// is in the other's mask. Rays use kQueryGroup, so everything but triggers is in reach of
// Bullet's default ray filter too (the raycast vehicle's wheels).
constexpr int kDynamicMask = PhysicsWorld::kQueryGroup | PhysicsWorld::kStaticGroup |
                             PhysicsWorld::kKinematicGroup | PhysicsWorld::kTriggerGroup |
                             PhysicsWorld::kDynamicGroup;
constexpr int kStaticMask = PhysicsWorld::kQueryGroup | PhysicsWorld::kDynamicGroup;
constexpr int kKinematicMask =
    PhysicsWorld::kQueryGroup | PhysicsWorld::kDynamicGroup | PhysicsWorld::kTriggerGroup;
constexpr int kTriggerMask =
    PhysicsWorld::kDynamicGroup | PhysicsWorld::kKinematicGroup | PhysicsWorld::kTriggerQueryGroup;

// The group test, and no pairs within one body (its triggers against its own compound).
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const Rigidbody* b0 =
            ContactTracker::OwnerBody(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Rigidbody* b1 =
            ContactTracker::OwnerBody(static_cast<btCollisionObject*>(p1->m_clientObject));
        return !(b0 && b0 == b1);
    }
};

// Whether a query on the mask's layers (triggers too when asked) could take a hit on the
// object: one of its colliders is of those layers. The query's own group test comes first.
bool QueryTakes(const btCollisionObject& object, uint32_t layerMask, bool triggers) {
    auto takes = [&](const Collider& c) {
        return (layerMask & (1u << unsigned(c.gameObject().layer()))) != 0 &&
               (triggers || !c.isTrigger());
    };
    if (object.getUserIndex() == physics_detail::kBody) {
        for (const Collider* c : ContactTracker::BodyColliders(&object))
            if (takes(*c))
                return true;
        return false;
    }
    const Collider* c = ContactTracker::ColliderOf(&object, -1);
    return c && takes(*c);
}

// Closest hit on a collider of the mask's layers; compound children are told apart.
class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
  public:
    RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask_(layerMask), triggers_(triggers) {
        m_collisionFilterGroup =
            PhysicsWorld::kQueryGroup | (triggers ? PhysicsWorld::kTriggerQueryGroup : 0);
        m_collisionFilterMask = -1;
    }

    // Objects none of whose colliders addSingleResult would take are left out before
    // Bullet measures the ray against their shapes (a hull's cast is the costly part).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) &&
               QueryTakes(*static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask_,
                          triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ContactTracker::ColliderOf(result.m_collisionObject, child);
        if (!c || (layerMask_ & (1u << unsigned(c->gameObject().layer()))) == 0)
            return m_closestHitFraction;
        if (c->isTrigger() && !triggers_)
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    Collider* collider = nullptr;  // the collider of the closest accepted hit

  private:
    uint32_t layerMask_;
    bool triggers_;
};

// Whether the segment from a to b (0..1 along it) crosses the box from lo to hi.
bool SegmentCrossesBox(const btVector3& a, const btVector3& b, const btVector3& lo,
                       const btVector3& hi) {
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = b[i] - a[i];
        if (std::abs(d) < btScalar(1e-12)) {
            if (a[i] < lo[i] || a[i] > hi[i])
                return false;
            continue;
        }
        btScalar t0 = (lo[i] - a[i]) / d, t1 = (hi[i] - a[i]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// Whether anything on the mask's layers is hit at all (no closest hit, no point): an
// object is done with as soon as the ray is known to hit it, without measuring any more,
// and a ray through the core of a hull (see CoredHullShape) hits that hull without
// measuring its outside (when the ray starts outside the hull's box).
class SightCallback : public RayCallback {
  public:
    SightCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool triggers)
        : RayCallback(from, to, layerMask, triggers), layerMask_(layerMask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (seen() || !RayCallback::needsCollision(proxy))
            return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ThroughCore(object)) {
            throughCore_ = true;
            return false;
        }
        return true;
    }

    bool seen() const { return throughCore_ || collider != nullptr; }

  private:
    bool ThroughCore(const btCollisionObject& object) const {
        const btCollisionShape* shape = object.getCollisionShape();
        const btTransform& pose = object.getWorldTransform();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                if (Crosses(object, i, compound->getChildShape(i),
                            pose * compound->getChildTransform(i)))
                    return true;
            return false;
        }
        return Crosses(object, -1, shape, pose);
    }
    bool Crosses(const btCollisionObject& object, int child, const btCollisionShape* shape,
                 const btTransform& pose) const {
        if (shape->getUserIndex() != physics_detail::kCoredHull)
            return false;
        const auto* hull = static_cast<const physics_detail::CoredHullShape*>(shape);
        if (hull->coreMin.x() > hull->coreMax.x())
            return false;
        // The same filter as addSingleResult's.
        const Collider* c = ContactTracker::ColliderOf(&object, child);
        if (!c || (layerMask_ & (1u << unsigned(c->gameObject().layer()))) == 0 ||
            (c->isTrigger() && !triggers_))
            return false;
        const btVector3 from = pose.invXform(m_rayFromWorld);
        if (from.x() >= hull->outerMin.x() && from.y() >= hull->outerMin.y() &&
            from.z() >= hull->outerMin.z() && from.x() <= hull->outerMax.x() &&
            from.y() <= hull->outerMax.y() && from.z() <= hull->outerMax.z())
            return false;  // it may start inside: as Bullet has it
        return SegmentCrossesBox(from, pose.invXform(m_rayToWorld), hull->coreMin, hull->coreMax);
    }

    uint32_t layerMask_;
    bool triggers_;
    mutable bool throughCore_ = false;
};

// Whether the broadphase bounds of anything a ray of the mask's layers could hit overlap
// the box (the ray's group test and filter, without measuring any shape).
class BoundsCallback : public btBroadphaseAabbCallback {
  public:
    BoundsCallback(uint32_t layerMask, bool triggers)
        : layerMask_(layerMask),
          group_(PhysicsWorld::kQueryGroup | (triggers ? PhysicsWorld::kTriggerQueryGroup : 0)),
          triggers_(triggers) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (hit || (proxy->m_collisionFilterMask & group_) == 0)
            return false;
        hit = QueryTakes(*static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask_,
                         triggers_);
        return !hit;
    }

    bool hit = false;

  private:
    uint32_t layerMask_;
    int group_;
    bool triggers_;
};

// Whether anything of the mask's layers touches the query object.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCallback(const btCollisionObject& self, uint32_t layerMask, bool triggers)
        : self_(self), layerMask_(layerMask), triggers_(triggers) {
        m_collisionFilterGroup =
            PhysicsWorld::kQueryGroup | (triggers ? PhysicsWorld::kTriggerQueryGroup : 0);
        m_collisionFilterMask = -1;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (point.getDistance() > 0.0f)
            return 0;
        const bool selfFirst = w0->getCollisionObject() == &self_;
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ContactTracker::ColliderOf(other, selfFirst ? index1 : index0);
        if (!c || (layerMask_ & (1u << unsigned(c->gameObject().layer()))) == 0)
            return 0;
        if (c->isTrigger() && !triggers_)
            return 0;
        hit = true;
        return 0;
    }

    bool hit = false;

  private:
    const btCollisionObject& self_;
    uint32_t layerMask_;
    bool triggers_;
};

template <class T>
void InsertBySerial(std::vector<T*>& list, T& item) {
    auto it = std::lower_bound(list.begin(), list.end(), &item, [](const T* a, const T* b) {
        return a->creationSerial() < b->creationSerial();
    });
    if (it == list.end() || *it != &item)
        list.insert(it, &item);
}

template <class T>
void Erase(std::vector<T*>& list, const T& item) {
    std::erase(list, &item);
}

// Every receiver of an event on `side`: the collider's object and, when the collider is
// part of a body on another object, the body's object. Enabled components of active,
// live objects only. Components added during a call are called too.
template <class F>
void ForEachReceiver(Collider& side, Rigidbody* body, F&& call) {
    GameObject* objects[2] = {&side.gameObject(), nullptr};
    if (body && &body->gameObject() != objects[0])
        objects[1] = &body->gameObject();
    for (GameObject* o : objects) {
        if (!o || o->isPendingDestroy() || !o->activeInHierarchy())
            continue;
        const auto& components = o->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->enabled())
                call(*c);
        }
    }
}

btTransform PoseOf(const Transform& t) {
    return ToBt(t.rotation(), t.position());
}

btTransform BodyPoseOf(const Rigidbody& b) {
    const Quat q = b.transform().rotation();
    return ToBt(q, b.transform().position() + q * b.centerOfMass());
}

// A ray's two ends in Bullet's terms and its reach in metres (at most `kUnbounded`), or none
// for a direction of no length or a reach that is not > 0.
struct RayLine {
    btVector3 from;
    btVector3 to;
    float distance = 0.0f;  // metres from `from` to `to`
};

std::optional<RayLine> LineOf(const Vec3& origin, const Vec3& direction, float maxDistance) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f))
        return std::nullopt;
    const float distance = std::min(maxDistance, PhysicsWorld::kUnbounded);
    return RayLine{ToBt(origin), ToBt(origin + direction * (distance / length)), distance};
}

}  // namespace

// The event lists of the latest delivery, kept for their storage.
struct PhysicsWorld::EventScratch {
    std::vector<ContactTracker::TriggerEvent> exits;         // trigger pairs that ended
    std::vector<ContactTracker::TriggerEvent> enters;        // trigger pairs that began
    std::vector<ContactTracker::CollisionEvent> collisions;  // collision pairs that began
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>()),
      tracker_(std::make_unique<ContactTracker>()),
      eventScratch_(std::make_unique<EventScratch>()) {
    dynamics_->setGravity(ToBt(gravity_));
    // Statics are few to move and moved by us: their bounds are updated when they move.
    dynamics_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world (a world provided from outside the engine): leave
    // them inert, owning their own Bullet objects.
    for (Collider* c : known_) {
        if (c->object_)
            dynamics_->removeCollisionObject(c->object_.get());
        c->world_ = nullptr;
        c->live_ = false;
        c->pending_ = false;
        c->body_ = nullptr;
        c->childIndex_ = -1;
    }
    for (Rigidbody* b : knownBodies_) {
        if (b->inWorld_)
            dynamics_->removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->world_ = nullptr;
        b->live_ = false;
        b->attached_.clear();
        b->children_.clear();
    }
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    // Bullet hands the new gravity to awake bodies only.
    for (Rigidbody* b : bodies_)
        if (b->inWorld_ && !b->isKinematic_)
            b->body_->activate(true);
    dynamics_->setGravity(ToBt(gravity));
}

// --- registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    c.serial_ = ++serials_;
    known_.push_back(&c);
}

void PhysicsWorld::Register(Rigidbody& b) {
    b.serial_ = ++serials_;
    knownBodies_.push_back(&b);
}

void PhysicsWorld::Forget(Collider& c) {
    if (c.live_) {
        // Gone without OnDisable: clean up without events.
        c.live_ = false;
        tracker_->TakeTriggerPairs(c);
        Erase(pending_, c);
        ReleaseStandalone(c);
        DetachFromBody(c);
        Erase(colliders_, c);
    }
    Erase(known_, c);
    c.world_ = nullptr;
}

void PhysicsWorld::Forget(Rigidbody& b) {
    if (b.live_) {
        b.live_ = false;
        RemoveBodyFromBullet(b);
        tracker_->ForgetObject(b.serial_);
        for (Collider* c : b.attached_) {
            c->body_ = nullptr;
            c->childIndex_ = -1;
            if (c->live_)
                QueueCollider(*c);
        }
        b.attached_.clear();
        b.children_.clear();
        Erase(bodies_, b);
    }
    Erase(knownBodies_, b);
    b.world_ = nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    c.live_ = true;
    InsertBySerial(colliders_, c);
    QueueCollider(c);
}

void PhysicsWorld::QueueCollider(Collider& c) {
    if (c.pending_)
        return;
    c.pending_ = true;
    pending_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    c.live_ = false;
    if (c.pending_) {
        c.pending_ = false;
        Erase(pending_, c);
    }
    std::vector<Collider*> alive;
    for (const auto& p : tracker_->TakeTriggerPairs(c))
        alive.push_back(p.trigger == &c ? p.other : p.trigger);
    if (c.object_ && !c.placedTrigger_)
        tracker_->ForgetObject(c.serial_);
    ReleaseStandalone(c);
    DetachFromBody(c);
    c.placedTrigger_ = false;
    Erase(colliders_, c);
    DeliverExits(c, alive);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    b.live_ = true;
    InsertBySerial(bodies_, b);
    b.MarkDirty();
    // Colliders already below this object join it (they were static or another body's).
    std::vector<Collider*> below;
    b.gameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->live_ && c->world_ == this)
            QueueCollider(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    b.live_ = false;
    b.dirty_ = false;
    RemoveBodyFromBullet(b);
    tracker_->ForgetObject(b.serial_);
    std::vector<std::pair<Collider*, std::vector<Collider*>>> exits;
    for (Collider* c : b.attached_) {
        if (!c->isTrigger_) {
            std::vector<Collider*> alive;
            for (const auto& p : tracker_->TakeTriggerPairs(*c))
                alive.push_back(p.trigger == c ? p.other : p.trigger);
            if (!alive.empty())
                exits.emplace_back(c, std::move(alive));
        }
        c->body_ = nullptr;
        c->childIndex_ = -1;
        // Still enabled (only the body went): it becomes static, or joins a body above.
        if (c->live_)
            QueueCollider(*c);
    }
    b.attached_.clear();
    b.children_.clear();
    Erase(bodies_, b);
    for (auto& [gone, alive] : exits)
        DeliverExits(*gone, alive);
}

// --- placing colliders and building bodies -------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    DropDestroyed();
    DetectChanges();
    ApplyPending();
}

void PhysicsWorld::DropDestroyed() {
    if (!engine_.world().hasPendingDestroy())
        return;
    doomedColliders_.clear();
    doomedBodies_.clear();
    for (Collider* c : colliders_)
        if (c->gameObject().isPendingDestroy())
            doomedColliders_.push_back(c);
    for (Rigidbody* b : bodies_)
        if (b->gameObject().isPendingDestroy())
            doomedBodies_.push_back(b);
    // Colliders first, so that a doomed body has nothing left to hand back as statics.
    // Their OnDisable at the frame's end then finds them gone already.
    for (Collider* c : doomedColliders_)
        if (c->live_)
            RemoveCollider(*c);
    for (Rigidbody* b : doomedBodies_)
        if (b->live_)
            RemoveBody(*b);
}

void PhysicsWorld::DetectChanges() {
    using Change = PoseWatch::Change;
    // A watch is captured from the pose it watches, so with no transform of a watched
    // chain edited since the last pass every check would find its pose as captured (the
    // camera, the wheels and the screen's rects move without a pass).
    const uint64_t edits = engine_.world().watchedEdits();
    if (edits == comparedAtEdit_)
        return;
    comparedAtEdit_ = edits;
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->dirty_)
            continue;
        Transform& bt = b->transform();
        for (Collider* c : b->children_) {
            if (&c->transform() == &bt || c->pending_)
                continue;
            const Change ch = c->watch_.Check(c->transform(), &bt);
            if (ch == Change::Reparented || c->transform().lossyScale() != c->builtScale_)
                QueueCollider(*c);
            else if (ch == Change::Moved)
                b->MarkDirty();
        }
        const Change ch = b->watch_.Check(bt);
        if (ch == Change::None)
            continue;
        if (ch == Change::Reparented || bt.lossyScale() != b->builtScale_) {
            // A new place in the hierarchy or a new size: every collider is placed anew.
            for (Collider* c : b->attached_)
                QueueCollider(*c);
            b->MarkDirty();
            continue;
        }
        if (b->isKinematic_) {
            // Bullet derives the kinematic velocity from the pose change over the step.
            b->body_->setWorldTransform(BodyPoseOf(*b));
            dynamics_->updateSingleAabb(b->body_.get());
            b->watch_.Capture(bt);
        } else {
            Teleport(*b);
        }
    }
    movedBoxes_.clear();
    for (Collider* c : colliders_) {
        if (!c->object_ || c->pending_)
            continue;
        const Change ch = c->watch_.Check(c->transform());
        if (ch == Change::None)
            continue;
        if (ch == Change::Reparented || c->transform().lossyScale() != c->builtScale_) {
            QueueCollider(*c);
            continue;
        }
        MoveStandalone(*c);
    }
    if (!movedBoxes_.empty())
        WakeBodiesNear(movedBoxes_);
}

void PhysicsWorld::ApplyPending() {
    while (!pending_.empty()) {
        std::vector<Collider*> batch = std::move(pending_);
        pending_.clear();
        std::sort(batch.begin(), batch.end(), [](const Collider* a, const Collider* b) {
            return a->creationSerial() < b->creationSerial();
        });
        for (Collider* c : batch) {
            if (!c->pending_)
                continue;  // removed meanwhile
            c->pending_ = false;
            if (c->live_)
                PlaceCollider(*c);
        }
    }
    for (Rigidbody* b : bodies_)
        if (b->dirty_)
            RebuildBody(*b);
}

void PhysicsWorld::PlaceCollider(Collider& c) {
    Rigidbody* target = c.FindRigidbody();
    if (target && (!target->live_ || target->world_ != this))
        target = nullptr;
    const bool asTrigger = c.isTrigger_;
    const bool wasStatic = c.object_ && !c.placedTrigger_;

    // A collider that stops or starts being a trigger ends the overlaps it had.
    std::vector<Collider*> alive;
    if (c.placedTrigger_ != asTrigger)
        for (const auto& p : tracker_->TakeTriggerPairs(c))
            alive.push_back(p.trigger == &c ? p.other : p.trigger);

    // Leave the old place (a compound refers to the old shape: its body leaves the world).
    ReleaseStandalone(c);
    if (c.body_ && c.childIndex_ >= 0) {
        RemoveBodyFromBullet(*c.body_);
        c.body_->MarkDirty();
    }
    c.childIndex_ = -1;
    if (c.body_ != target)
        DetachFromBody(c);
    if (wasStatic && (asTrigger || target))
        tracker_->ForgetObject(c.serial_);
    c.placedTrigger_ = asTrigger;

    const Vec3 scale = c.transform().lossyScale();
    if (c.shapeDirty_ || !c.shape_ || scale != c.builtScale_) {
        c.shape_ = c.BuildShape(scale);
        c.builtScale_ = scale;
        c.shapeDirty_ = false;
    }
    if (target && c.body_ != target) {
        c.body_ = target;
        InsertBySerial(target->attached_, c);
    }
    if (target && !asTrigger)
        target->MarkDirty();
    else if (c.shape_)
        MakeStandalone(c);
    DeliverExits(c, alive);
}

void PhysicsWorld::MakeStandalone(Collider& c) {
    btCollisionShape* shape = c.shape_.get();
    if (c.center_ != Vec3(0.0f)) {
        c.offsetShape_ = std::make_unique<btCompoundShape>(false, 1);
        btTransform offset;
        offset.setIdentity();
        offset.setOrigin(ToBt(c.center_ * c.builtScale_));
        c.offsetShape_->addChildShape(offset, shape);
        shape = c.offsetShape_.get();
    }
    const btTransform pose = PoseOf(c.transform());
    if (c.isTrigger_) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Always awake, so bodies asleep inside are still seen (and exits are prompt).
        o->forceActivationState(DISABLE_DEACTIVATION);
        o->setWorldTransform(pose);
        o->setUserIndex(physics_detail::kTrigger);
        o->setUserPointer(&c);
        dynamics_->addCollisionObject(o.get(), kTriggerGroup, kTriggerMask);
        c.object_ = std::move(o);
    } else {
        // A zero-mass body rather than a bare collision object: Bullet's own vehicle
        // raycaster only accepts rigid bodies as ground.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setWorldTransform(pose);
        rb->setInterpolationWorldTransform(pose);
        rb->setUserIndex(physics_detail::kStatic);
        rb->setUserPointer(&c);
        dynamics_->addRigidBody(rb.get(), kStaticGroup, kStaticMask);
        c.object_ = std::move(rb);
    }
    c.watch_.Capture(c.transform());
}

void PhysicsWorld::ReleaseStandalone(Collider& c) {
    if (!c.object_)
        return;
    dynamics_->removeCollisionObject(c.object_.get());
    c.object_.reset();
    c.offsetShape_.reset();
}

void PhysicsWorld::MoveStandalone(Collider& c) {
    btCollisionObject* o = c.object_.get();
    if (!c.isTrigger_) {
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        movedBoxes_.emplace_back(ToGlm(lo), ToGlm(hi));
    }
    const btTransform pose = PoseOf(c.transform());
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    dynamics_->updateSingleAabb(o);
    if (!c.isTrigger_) {
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(pose, lo, hi);
        movedBoxes_.emplace_back(ToGlm(lo), ToGlm(hi));
    }
    c.watch_.Capture(c.transform());
}

void PhysicsWorld::DetachFromBody(Collider& c) {
    Rigidbody* b = c.body_;
    if (!b)
        return;
    Erase(b->attached_, c);
    if (c.childIndex_ >= 0 ||
        std::find(b->children_.begin(), b->children_.end(), &c) != b->children_.end()) {
        // The compound refers to this collider's shape: out of the world until rebuilt.
        RemoveBodyFromBullet(*b);
        Erase(b->children_, c);
        b->MarkDirty();
    }
    c.childIndex_ = -1;
    c.body_ = nullptr;
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody& b) {
    if (!b.inWorld_)
        return;
    dynamics_->removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    b.dirty_ = false;
    RemoveBodyFromBullet(b);
    if (!b.live_)
        return;
    const Transform& bt = b.transform();
    const Vec3 bp = bt.position();
    const Quat bq = bt.rotation();
    const Quat inv = glm::inverse(bq);

    int solid = 0;
    for (const Collider* c : b.attached_)
        if (!c->isTrigger_ && c->shape_ && c->live_)
            ++solid;
    auto compound = std::make_unique<btCompoundShape>(solid > 1, solid);
    b.children_.clear();
    for (Collider* c : b.attached_) {
        c->childIndex_ = -1;
        if (c->isTrigger_ || !c->shape_ || !c->live_)
            continue;
        const Transform& ct = c->transform();
        const Vec3 wp = c->center_ == Vec3(0.0f) ? ct.position() : ct.TransformPoint(c->center_);
        const Quat wq = ct.rotation();
        // Relative to the centre-of-mass frame: the object's pose moved by centerOfMass.
        compound->addChildShape(ToBt(glm::normalize(inv * wq), inv * (wp - bp) - b.centerOfMass_),
                                c->shape_.get());
        c->childIndex_ = int(b.children_.size());
        b.children_.push_back(c);
        if (&ct != &bt)
            c->watch_.Capture(ct, &bt);
    }
    b.body_->setCollisionShape(compound.get());
    b.compound_ = std::move(compound);
    b.builtScale_ = bt.lossyScale();
    b.watch_.Capture(bt);
    if (b.children_.empty())
        return;  // nothing to collide with: stays out of the world

    b.ApplyMassProps();
    const btTransform pose = BodyPoseOf(b);
    b.body_->setWorldTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    b.body_->setInterpolationLinearVelocity(b.body_->getLinearVelocity());
    b.body_->setInterpolationAngularVelocity(b.body_->getAngularVelocity());
    if (!b.detectCollisions_)
        dynamics_->addRigidBody(b.body_.get(), 0, 0);  // in no group, seen by none
    else if (b.isKinematic_)
        dynamics_->addRigidBody(b.body_.get(), kKinematicGroup, kKinematicMask);
    else
        dynamics_->addRigidBody(b.body_.get(), kDynamicGroup, kDynamicMask);
    b.inWorld_ = true;
    if (!b.isKinematic_)
        b.body_->activate(true);
}

void PhysicsWorld::Teleport(Rigidbody& b) {
    const btTransform pose = BodyPoseOf(b);
    b.body_->setWorldTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    b.body_->activate(true);
    dynamics_->updateSingleAabb(b.body_.get());
    b.watch_.Capture(b.transform());
}

void PhysicsWorld::WakeBodiesNear(const std::vector<std::pair<Vec3, Vec3>>& boxes) {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->isKinematic_ || !b->IsSleeping())
            continue;
        btVector3 lo, hi;
        b->body_->getAabb(lo, hi);
        const Vec3 blo = ToGlm(lo);
        const Vec3 bhi = ToGlm(hi);
        for (const auto& [mlo, mhi] : boxes) {
            if (glm::all(glm::lessThanEqual(blo, mhi)) && glm::all(glm::lessThanEqual(mlo, bhi))) {
                b->body_->activate(true);
                break;
            }
        }
    }
}

// --- the step --------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    SPOTON_ASSERT(!stepping_, "PhysicsWorld::FixedStep called from inside a physics step");
    SyncTransforms();
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_)
            continue;
        b->preVelocity_ = ToGlm(b->body_->getLinearVelocity());
        b->preAngularVelocity_ = ToGlm(b->body_->getAngularVelocity());
        b->preCenter_ = ToGlm(b->body_->getCenterOfMassPosition());
    }
    stepping_ = true;
    // A copy, as listeners may come and go during the step; its storage is kept from step to
    // step so that a steady step allocates nothing.
    std::vector<PhysicsStepListener*> listeners = std::move(listenerScratch_);
    listeners.assign(listeners_.begin(), listeners_.end());
    for (PhysicsStepListener* l : listeners)
        l->BeforePhysicsStep(dt);
    // No sub-steps, no interpolation: exactly dt, the same way every run.
    dynamics_->stepSimulation(dt, 0);
    WriteBack();
    for (PhysicsStepListener* l : listeners)
        l->AfterPhysicsStep(dt);
    listenerScratch_ = std::move(listeners);
    stepping_ = false;
    DeliverEvents();
}

void PhysicsWorld::WriteBack() {
    // Parents first, so a body below another body is placed under its parent's new pose;
    // then the watches are refreshed: poses written here are not moves by code.
    auto depth = [](const Transform& t) {
        int d = 0;
        for (const Transform* p = t.parent(); p; p = p->parent())
            ++d;
        return d;
    };
    writeOrder_.clear();
    for (Rigidbody* b : bodies_)
        if (b->inWorld_ && !b->isKinematic_)
            writeOrder_.emplace_back(depth(b->transform()), b);
    // A stable insertion sort: the list is short and nearly always in order already, and
    // std::stable_sort would allocate a buffer every step.
    for (auto it = writeOrder_.begin(); it != writeOrder_.end(); ++it) {
        auto at = std::upper_bound(writeOrder_.begin(), it, *it,
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        std::rotate(at, it, it + 1);
    }
    for (const auto& [d, b] : writeOrder_) {
        const btTransform& w = b->body_->getWorldTransform();
        const Quat q = glm::normalize(ToGlm(w.getRotation()));
        Transform& t = b->transform();
        t.SetPosition(ToGlm(w.getOrigin()) - q * b->centerOfMass_);
        t.SetRotation(q);
    }
    // (A kinematic body below a moving one keeps its old watch: it follows its transform.)
    for (const auto& [d, b] : writeOrder_)
        b->watch_.Capture(b->transform());
}

void PhysicsWorld::DeliverEvents() {
    // The lists' storage is kept from step to step (a delivery started inside a callback
    // simply gets fresh ones).
    std::vector<ContactTracker::TriggerEvent> exits = std::move(eventScratch_->exits);
    std::vector<ContactTracker::TriggerEvent> enters = std::move(eventScratch_->enters);
    std::vector<ContactTracker::CollisionEvent> collisions = std::move(eventScratch_->collisions);
    exits.clear();
    enters.clear();
    collisions.clear();
    tracker_->Update(*dispatcher_, exits, enters, collisions);

    // A callback may disable or destroy colliders: check each event's sides before it.
    // Exits caused by a callback are told once the event under way is done.
    struct Scope {
        PhysicsWorld& w;
        explicit Scope(PhysicsWorld& world) : w(world) { ++w.delivering_; }
        ~Scope() {
            if (--w.delivering_ == 0)
                w.FlushExits();
        }
    };
    for (const auto& e : exits) {
        Scope scope(*this);
        if (e.trigger->live_)
            ForEachReceiver(*e.trigger, e.trigger->body_,
                            [&](Component& c) { c.OnTriggerExit(*e.other); });
        if (e.other->live_)
            ForEachReceiver(*e.other, e.other->body_,
                            [&](Component& c) { c.OnTriggerExit(*e.trigger); });
    }
    for (const auto& e : enters) {
        Scope scope(*this);
        if (!e.trigger->live_ || !e.other->live_)
            continue;
        tracker_->CommitTriggerEnter(e);
        ForEachReceiver(*e.trigger, e.trigger->body_,
                        [&](Component& c) { c.OnTriggerEnter(*e.other); });
        if (e.other->live_)
            ForEachReceiver(*e.other, e.other->body_,
                            [&](Component& c) { c.OnTriggerEnter(*e.trigger); });
    }
    for (const auto& e : collisions) {
        auto gone = [](const Collider* c, const Rigidbody* b) {
            return !c->live_ || (b && !b->live_);
        };
        Scope scope(*this);
        if (gone(e.colliderA, e.bodyA) || gone(e.colliderB, e.bodyB))
            continue;
        Collision toA;
        toA.collider = e.colliderB;
        toA.rigidbody = e.bodyB;
        toA.point = e.pointOnB;
        toA.normal = e.normalOnB;
        toA.relativeSpeed = e.relativeSpeed;
        ForEachReceiver(*e.colliderA, e.bodyA, [&](Component& c) { c.OnCollisionEnter(toA); });
        if (gone(e.colliderA, e.bodyA) || gone(e.colliderB, e.bodyB))
            continue;
        Collision toB;
        toB.collider = e.colliderA;
        toB.rigidbody = e.bodyA;
        toB.point = e.pointOnA;
        toB.normal = -e.normalOnB;
        toB.relativeSpeed = e.relativeSpeed;
        ForEachReceiver(*e.colliderB, e.bodyB, [&](Component& c) { c.OnCollisionEnter(toB); });
    }
    eventScratch_->exits = std::move(exits);
    eventScratch_->enters = std::move(enters);
    eventScratch_->collisions = std::move(collisions);
}

void PhysicsWorld::DeliverExits(Collider& gone, const std::vector<Collider*>& alive) {
    if (alive.empty())
        return;
    deferredExits_.emplace_back(&gone, alive);
    if (delivering_ == 0)
        FlushExits();
}

void PhysicsWorld::FlushExits() {
    ++delivering_;
    // Objects are only freed at the end of the frame: `gone` is still readable.
    for (std::size_t i = 0; i < deferredExits_.size(); ++i) {
        Collider* gone = deferredExits_[i].first;
        const std::vector<Collider*> alive = deferredExits_[i].second;
        for (Collider* a : alive)
            if (a->live_)
                ForEachReceiver(*a, a->body_, [&](Component& c) { c.OnTriggerExit(*gone); });
    }
    deferredExits_.clear();
    --delivering_;
}

// --- queries and hooks -------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    const std::optional<RayLine> line = LineOf(origin, direction, maxDistance);
    if (!line)
        return false;
    // Inside a step (a listener's wheel rays) the world is as Bullet has it.
    if (!stepping_)
        SyncTransforms();
    RayCallback ray(line->from, line->to, layerMask, triggers == QueryTriggers::Collide);
    dynamics_->rayTest(line->from, line->to, ray);
    if (!ray.hasHit() || !ray.collider)
        return false;
    hit.point = ToGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    hit.distance = ray.m_closestHitFraction * line->distance;
    hit.collider = ray.collider;
    hit.rigidbody = ray.collider->body_;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &ray.collider->transform();
    return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
    const std::optional<RayLine> line = LineOf(origin, direction, maxDistance);
    if (!line)
        return false;
    if (!stepping_)
        SyncTransforms();
    SightCallback ray(line->from, line->to, layerMask, triggers == QueryTriggers::Collide);
    dynamics_->rayTest(line->from, line->to, ray);
    return ray.seen();
}

bool PhysicsWorld::AnyBoundsIn(const Vec3& min, const Vec3& max, uint32_t layerMask,
                               QueryTriggers triggers) {
    if (!stepping_)
        SyncTransforms();
    BoundsCallback bounds(layerMask, triggers == QueryTriggers::Collide);
    dynamics_->getBroadphase()->aabbTest(ToBt(glm::min(min, max)), ToBt(glm::max(min, max)),
                                         bounds);
    return bounds.hit;
}

bool PhysicsWorld::CheckSphere(const Vec3& centre, float radius, uint32_t layerMask,
                               QueryTriggers triggers) {
    if (!(radius > 0.0f))
        return false;
    if (!stepping_)
        SyncTransforms();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(ToBt(centre));
    probe.setWorldTransform(pose);
    OverlapCallback overlap(probe, layerMask, triggers == QueryTriggers::Collide);
    dynamics_->contactTest(&probe, overlap);
    return overlap.hit;
}

void PhysicsWorld::AddStepListener(PhysicsStepListener& listener) {
    SPOTON_ASSERT(std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end(),
                  "step listener added twice");
    listeners_.push_back(&listener);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener& listener) {
    std::erase(listeners_, &listener);
}

}  // namespace engine
