/*
 * Pulls a figure's feet to seated goals with a weight taken from the height of its root.
 */
#include "game/camera/seated_legs.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"

namespace game {

float SeatedLegs::fold() const {
    const float span = standingHeight - seatedHeight;
    // Equal heights, as by default, leave nothing to divide by and count as fully seated.
    if (!(std::abs(span) > 1e-4f))
        return 1.0f;
    return std::clamp((standingHeight - transform().localPosition().y) / span, 0.0f, 1.0f);
}

void SeatedLegs::UpdateIkGoals(engine::Animator& animator) {
    const float w = fold();
    const engine::Transform& t = transform();
    // The weights are written before the early return, so that a standing figure gets 0 rather
    // than keeping the last weight.
    animator.SetGoalPositionWeight(engine::LimbGoal::RightFoot, w);
    animator.SetGoalPositionWeight(engine::LimbGoal::LeftFoot, w);
    animator.SetGoalRotationWeight(engine::LimbGoal::RightFoot, 0.0f);
    animator.SetGoalRotationWeight(engine::LimbGoal::LeftFoot, 0.0f);
    if (w <= 0.0f)
        return;
    animator.SetGoalPosition(engine::LimbGoal::RightFoot, t.TransformPoint(footGoal));
    animator.SetGoalPosition(engine::LimbGoal::LeftFoot,
                             t.TransformPoint({-footGoal.x, footGoal.y, footGoal.z}));
}

}  // namespace game
