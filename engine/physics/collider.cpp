/*
 * Ties a collider to the physics world: OnCreate finds and registers with it, and enabling and
 * disabling add and remove the collider. Setters store their value and queue a live collider, so
 * the world applies the change later.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_)
        world_->Forget(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    if (live_)
        world_->QueueCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    if (live_)
        world_->QueueCollider(*this);
}

void Collider::ShapeChanged() {
    // Set even when not live, so a size changed while disabled still leads to a rebuild.
    shapeDirty_ = true;
    if (live_)
        world_->QueueCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While a collider is queued, body_ may be out of date, so the parent chain is searched
    // instead.
    if (live_ && !pending_)
        return body_;
    return FindRigidbody();
}

Rigidbody* Collider::FindRigidbody() const {
    // Starts at the collider's own object; a disabled body is passed over in favour of one further
    // up.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled())
            return rb;
    return nullptr;
}

void Collider::OnCreate() {
    world_ = engine().Find<PhysicsWorld>();
    if (!world_) {
        Log::Error("collider on '" + gameObject().name() +
                   "' found no PhysicsWorld service: it will not collide");
        return;
    }
    world_->Register(*this);
}

void Collider::OnEnable() {
    if (world_ && !live_)
        world_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (live_)
        world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (live_)
        world_->RemoveCollider(*this);
}

}  // namespace engine
