#pragma once
// What a component implements to set an animator's inverse-kinematics goals. The animator
// calls UpdateIkGoals on every enabled component of its own object that implements it, in
// the order they were added, once per inverse-kinematics pass (see animator.h for when),
// after the animation and before the solve. Goals and weights set there stay until set
// again.

namespace engine {

class Animator;

class IkGoalProvider {
  public:
    virtual ~IkGoalProvider() = default;
    virtual void UpdateIkGoals(Animator& animator) = 0;
};

}  // namespace engine
