#pragma once
// The driver figure in a vehicle: holds the figure on its seat, slides its look target
// sideways with the steering, and in the animator's inverse-kinematics pass
// (engine/anim/animator.h) puts the hands on the hand targets (the steering wheel), the
// feet on the foot targets (the pedals) and turns the head to the look target.
//
// Put it on the figure's object, next to its Animator; the vehicle controller that gives
// the steering is on the vehicle's root: the nearest object above the figure that carries
// one (a vehicle stands under its spawn point). Every target is optional: no
// look target skips the look and its motion, a missing hand target skips both hands, a
// missing foot target both feet. Allocates nothing per frame.

#include "engine/anim/animator.h"
#include "engine/anim/ik_goal_provider.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/vehicle/vehicle_controller.h"

namespace game {

class IKRacer : public engine::Component, public engine::IkGoalProvider {
  private:
    engine::Ref<engine::Animator> animator;  // the figure's animator, found at creation

  public:
    bool enableIK = true;  // scene: inverse kinematics on. Default true.

  private:
    engine::Ref<engine::VehicleController> carController;  // the vehicle's, found at creation

  public:
    engine::Ref<engine::GameObject> rightHandTarget;  // scene: right hand goal. Default none.
    engine::Ref<engine::GameObject> leftHandTarget;   // scene: left hand goal. Default none.
    engine::Ref<engine::GameObject> leftFootTarget;   // scene: left foot goal. Default none.
    engine::Ref<engine::GameObject> rightFootTarget;  // scene: right foot goal. Default none.
    engine::Ref<engine::GameObject>
        driverLookTarget;  // scene: what the head looks at. Default none.
    // scene: local position the figure is held at every frame, metres. Default (0, 0, 0).
    engine::Vec3 seatPosition{0.0f};
    // scene: reference hand hierarchies for finger poses. Kept for the scene; no finger
    // pose is taken from them. Default none.
    engine::Ref<engine::GameObject> leftHandRef;
    engine::Ref<engine::GameObject> rightHandRef;

  private:
    float initialDriverLookX = 0.0f;  // local x of the look target at creation, metres

  public:
    // Steering input, −1 full left .. +1 full right, copied from the vehicle controller
    // every frame (without one it keeps its scene value). Default 0.
    float steer = 0.0f;

    // Moves the look target towards local x = initial x + steer, at a rate of 3 per second.
    void HeadLook();

    engine::VehicleController* vehicle() const { return carController.get(); }
    float initialLookX() const { return initialDriverLookX; }

    void OnCreate() override;
    // Seat pinning, then HeadLook.
    void OnUpdate() override;
    // engine::IkGoalProvider: the look-at and the four limb goals.
    void UpdateIkGoals(engine::Animator& pass) override;
};

}  // namespace game
