#pragma once
// Folds the legs of a standing driver figure while it sits in the car: the figure that
// gets out at the finish starts in the driver's seat, lowered so its hips are on the
// seat, and without this its straight legs would hang through the car's floor. While its
// root is at `seatedHeight` (local y) the feet reach forwards and down to where a seated
// driver's feet go; the fold eases out as the root rises to `standingHeight`, and the
// legs hang free from there on.
//
// Put it on the figure's object, next to its Animator (an IkGoalProvider: the animator
// asks it for goals in every inverse-kinematics pass). Allocates nothing.

#include "engine/anim/ik_goal_provider.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class SeatedLegs : public engine::Component, public engine::IkGoalProvider {
  public:
    float seatedHeight = 0.0f;    // scene: the root's local y when seated, metres
    float standingHeight = 0.0f;  // scene: the root's local y when standing, metres
    // scene: the right foot's goal seated, in the figure's own frame (x right, y up, z
    // forwards), metres; the left foot's is mirrored. Default just ahead of the seat.
    engine::Vec3 footGoal{0.10f, 0.56f, 0.62f};

    // 1 seated .. 0 standing.
    float fold() const;
    void UpdateIkGoals(engine::Animator& animator) override;
};

}  // namespace game
