#pragma once
// The autopilot's collision test: is the car, at a rear-axle pose, clear of everything
// that blocks it, by at least a safety margin? Pure geometry over plan outlines (see
// level_map.h for what blocks), so the planner can ask it thousands of times a plan and
// tests can ask it about poses of their own.

#include <vector>

#include "game/autopilot/car_model.h"
#include "game/autopilot/convex_footprint.h"
#include "game/autopilot/plan_pose.h"

namespace game {

class PoseChecker {
  public:
    enum class Verdict {
        Clear,         // at least the margin away from everything
        InsideMargin,  // not touching, but nearer than the margin
        Touching,      // touching or overlapping something
    };

    // `margin`: metres of clearance a valid pose keeps round the car's outline.
    PoseChecker(CarModel car, std::vector<ConvexFootprint> blockers, float margin);

    // Distance from the car's outline at `axle` to the nearest blocker, metres (negative:
    // overlapping by that much). Blockers farther than `cap` are not looked at: the answer
    // is then `cap`.
    float Clearance(const PlanPose& axle, float cap = kDefaultCap) const;
    Verdict Classify(const PlanPose& axle) const;
    // Clear by at least the margin.
    bool IsValid(const PlanPose& axle) const { return Clearance(axle, margin_ + 0.01f) >= margin_; }

    float margin() const { return margin_; }
    const CarModel& car() const { return car_; }
    const std::vector<ConvexFootprint>& blockers() const { return blockers_; }

    // Clearance answered when nothing is near, metres.
    static constexpr float kDefaultCap = 5.0f;

  private:
    CarModel car_;                           // the car tested
    std::vector<ConvexFootprint> blockers_;  // what it must not touch
    float margin_;                           // metres, see IsValid()
};

}  // namespace game
