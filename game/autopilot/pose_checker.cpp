/*
 * Measures the gap between the car's outline at a pose and the nearest blocker, and sorts poses by
 * comparing that gap with the margin.
 */
#include "game/autopilot/pose_checker.h"

#include <algorithm>

namespace game {

PoseChecker::PoseChecker(CarModel car, std::vector<ConvexFootprint> blockers, float margin)
    : car_(car), blockers_(std::move(blockers)), margin_(std::max(margin, 0.0f)) {}

float PoseChecker::Clearance(const PlanPose& axle, float cap) const {
    const ConvexFootprint outline = car_.OutlineAt(axle);
    float best = cap;
    for (const ConvexFootprint& b : blockers_) {
        // The bounding boxes or circles already keep them farther apart than the best so far.
        if (ConvexFootprint::LowerBound(outline, b) >= best)
            continue;
        best = std::min(best, ConvexFootprint::Distance(outline, b));
    }
    return best;
}

PoseChecker::Verdict PoseChecker::Classify(const PlanPose& axle) const {
    // The cap lies above the margin, so a capped answer still means Clear. With a margin of 0.3,
    // the cap is 1.3 and a gap of 0.2 gives InsideMargin.
    const float c = Clearance(axle, margin_ + 1.0f);
    if (c <= 0.0f)
        return Verdict::Touching;
    return c < margin_ ? Verdict::InsideMargin : Verdict::Clear;
}

}  // namespace game
