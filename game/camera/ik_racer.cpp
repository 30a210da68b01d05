/*
 * Every update puts the figure back on its seat and eases the look target sideways by the steering
 * input; the animator's pass then reads the targets' current world poses as goals for head, hands
 * and feet. OnCreate must run first, since it finds the animator and controller and records the
 * look target's rest position.
 */
#include "game/camera/ik_racer.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/camera/camera_math.h"

namespace game {
namespace {

using engine::LimbGoal;

// Full weights make the limb aim for the target's world position and rotation, with no blend from
// the animated pose.
void Pin(engine::Animator& a, LimbGoal limb, const engine::GameObject& target) {
    a.SetGoalPositionWeight(limb, 1.0f);
    a.SetGoalRotationWeight(limb, 1.0f);
    a.SetGoalPosition(limb, target.transform().position());
    a.SetGoalRotation(limb, target.transform().rotation());
}

}  // namespace

void IKRacer::OnCreate() {
    animator = gameObject().GetComponent<engine::Animator>();
    // The vehicle's root: the nearest object above carrying a controller (the vehicles are
    // placed under a spawn point, so the topmost object is not the vehicle).
    for (engine::Transform* t = transform().parent(); t && !carController; t = t->parent())
        carController = t->gameObject().GetComponent<engine::VehicleController>();
    // Taken once as the fixed centre of the sideways motion; measuring from the current x instead
    // would add the steering up frame after frame.
    if (driverLookTarget)
        initialDriverLookX = driverLookTarget->transform().localPosition().x;
}

void IKRacer::OnUpdate() {
    transform().SetLocalPosition(seatPosition);
    HeadLook();
}

void IKRacer::HeadLook() {
    if (carController)
        steer = carController->steerInput();
    engine::GameObject* look = driverLookTarget.get();
    if (!look)
        return;
    const engine::Vec3 local = look->transform().localPosition();
    // With an initial x of 0.2 and steer −1 the goal is x = −0.8; y and z stay as they are.
    const engine::Vec3 goal(initialDriverLookX + steer, local.y, local.z);
    // A frame of 0.02 s closes 0.06 of the gap. Frames longer than a third of a second land on the
    // goal, as Lerp clamps the factor.
    look->transform().SetLocalPosition(
        camera_math::Lerp(local, goal, engine().time().deltaTime() * 3.0f));
}

void IKRacer::UpdateIkGoals(engine::Animator& /*pass*/) {
    engine::Animator* a = animator.get();
    if (!a)
        return;
    if (!enableIK) {
        a->SetGoalPositionWeight(LimbGoal::RightHand, 0.0f);
        a->SetGoalRotationWeight(LimbGoal::RightHand, 0.0f);
        a->SetLookWeight(0.0f);
        return;
    }
    if (const engine::GameObject* look = driverLookTarget.get()) {
        a->SetLookWeight(1.0f);
        a->SetLookPoint(look->transform().position());
    }
    if (rightHandTarget && leftHandTarget) {
        Pin(*a, LimbGoal::RightHand, *rightHandTarget);
        Pin(*a, LimbGoal::LeftHand, *leftHandTarget);
    }
    if (leftFootTarget && rightFootTarget) {
        Pin(*a, LimbGoal::LeftFoot, *leftFootTarget);
        Pin(*a, LimbGoal::RightFoot, *rightFootTarget);
    }
}

}  // namespace game
