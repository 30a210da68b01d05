/*
 * Wraps one Bullet body and keeps its settings in members beside it. A setter stores its value and
 * either passes it to Bullet at once or sets dirty_, which leaves the work to a later rebuild.
 * ApplyMassProps turns the stored mass, kinematic, sleep and freeze settings into Bullet state.
 * The component hooks find the world in OnCreate and then add or remove the body, so OnCreate has
 * to run before OnEnable can do anything.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
// Below these speeds for 2 s a body falls asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
}  // namespace

Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()) {
    // The inertia argument is left at its zero default because the compound has no children yet;
    // ApplyMassProps computes it from the real shape. The null motion state means Bullet does not
    // report poses through one.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(physics_detail::kBody);
    body_->setUserPointer(this);
    body_->setDamping(linearDamping_, angularDamping_);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

Rigidbody::~Rigidbody() {
    if (world_)
        world_->Forget(*this);
}

void Rigidbody::SetMass(float kg) {
    // Zero is refused because Bullet treats a body of zero mass as static. Outside the world the
    // value just waits in mass_ until ApplyMassProps runs.
    SPOTON_ASSERT(kg > 0.0f, "a rigidbody's mass is positive");
    mass_ = kg;
    if (inWorld_)
        ApplyMassProps();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Without this return, setting the same value again would wipe the velocity of a moving body.
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    // Either way the body starts its new life at rest, where its transform is.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    MarkDirty();  // another broadphase group: leave and re-enter the world
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    body_->setAngularFactor(freeze ? 0.0f : 1.0f);
    // The factor scales the effect of later torques and contacts but leaves existing spin alone,
    // so that spin is cleared here.
    if (freeze)
        body_->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::SetLinearDamping(float damping) {
    SPOTON_ASSERT(damping >= 0.0f && damping <= 1.0f, "damping is 0..1");
    linearDamping_ = damping;
    body_->setDamping(linearDamping_, angularDamping_);
}

void Rigidbody::SetAngularDamping(float damping) {
    SPOTON_ASSERT(damping >= 0.0f && damping <= 1.0f, "damping is 0..1");
    angularDamping_ = damping;
    body_->setDamping(linearDamping_, angularDamping_);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    MarkDirty();
}

void Rigidbody::SetCanSleep(bool canSleep) {
    canSleep_ = canSleep;
    // A kinematic body keeps the DISABLE_DEACTIVATION state it got from ApplyMassProps; the stored
    // flag takes effect when it turns dynamic again.
    if (isKinematic_)
        return;
    // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, so the state has to
    // be forced.
    body_->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body_->activate(true);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detect == detectCollisions_)
        return;
    detectCollisions_ = detect;
    dirty_ = true;  // back into the world with its new filter at the next step
}

bool Rigidbody::IsSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

Vec3 Rigidbody::velocity() const {
    return ToGlm(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (isKinematic_)
        return;
    body_->setLinearVelocity(ToBt(velocity));
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return ToGlm(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (isKinematic_)
        return;
    // Bullet's setter does not apply the angular factor itself. With rotation frozen the factor is
    // 0, so a request for (0, 3, 0) stores (0, 0, 0).
    body_->setAngularVelocity(ToBt(angularVelocity) * body_->getAngularFactor());
    body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force) {
    if (isKinematic_)
        return;
    body_->applyCentralForce(ToBt(force));
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition) {
    if (isKinematic_)
        return;
    // Bullet wants the arm from the centre of mass, not a world point. With the centre at (0, 1,
    // 0), a force (0, 10, 0) at (2, 1, 0) has the arm (2, 0, 0) and adds a torque of (0, 0, 20).
    const btVector3 arm = ToBt(worldPosition) - body_->getCenterOfMassPosition();
    body_->applyForce(ToBt(force), arm);
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque) {
    if (isKinematic_)
        return;
    body_->applyTorque(ToBt(torque));
    body_->activate(true);
}

bool Rigidbody::inSimulation() const {
    return inWorld_;
}

void Rigidbody::MarkDirty() {
    dirty_ = true;
}

void Rigidbody::ApplyMassProps() {
    int flags = body_->getCollisionFlags();
    if (isKinematic_) {
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps marks a zero-mass body static; a kinematic body must stay on the
        // world's moving list so Bullet derives its velocity from its motion.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        body_->setCollisionFlags(flags);
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // Bullet derives a compound's inertia from its bounding box, so the children must be in
        // place before this call.
        compound_->calculateLocalInertia(mass_, inertia);
        body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(mass_, inertia);
        body_->forceActivationState(canSleep_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    body_->setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
    // This comes last because the world-space inverse inertia is derived from the local one that
    // setMassProps has just replaced, and from the body's current rotation.
    body_->updateInertiaTensor();
}

void Rigidbody::OnCreate() {
    world_ = engine().Find<PhysicsWorld>();
    if (!world_) {
        Log::Error("rigidbody on '" + gameObject().name() +
                   "' found no PhysicsWorld service: it will not move");
        // world_ stays null, so the later hooks do nothing, while the setters still work on body_,
        // which exists from construction.
        return;
    }
    world_->Register(*this);
}

void Rigidbody::OnEnable() {
    if (world_ && !live_)
        world_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (live_)
        world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (live_)
        world_->RemoveBody(*this);
}

}  // namespace engine
