#pragma once
// A hook into the physics step, for modules that drive Bullet themselves (the vehicle
// controller's raycast vehicle). Register with PhysicsWorld::AddStepListener, usually in
// OnEnable, and remove in OnDisable.
//
// Within PhysicsWorld::FixedStep, in this order:
//   1. poses of kinematic bodies, static colliders and triggers are pushed from their
//      transforms; pending collider/body changes are applied
//   2. BeforePhysicsStep(dt) of every listener, in the order they were added
//   3. the Bullet world steps by exactly dt (Bullet actions added with
//      bullet().addAction run inside this, after the solver, with the same dt)
//   4. dynamic bodies' poses are written back into their transforms
//   5. AfterPhysicsStep(dt) of every listener, in the order they were added
//   6. trigger exits, trigger enters, then collision enters are delivered
// A listener may read and write Bullet state and transforms; it must not add or remove
// listeners, colliders or bodies from inside these calls.

namespace engine {

class PhysicsStepListener {
  public:
    virtual ~PhysicsStepListener() = default;
    // dt: seconds of scaled time the step is about to cover (0.02).
    virtual void BeforePhysicsStep(float /*dt*/) {}
    // dt: seconds of scaled time the step covered (0.02).
    virtual void AfterPhysicsStep(float /*dt*/) {}
};

}  // namespace engine
