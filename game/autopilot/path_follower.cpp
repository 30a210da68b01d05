#include "game/autopilot/path_follower.h"

#include <algorithm>
#include <cmath>

namespace game {

void PathFollower::Start(const DrivePath& path, std::size_t segment, float wheelbase,
                         float lockDegrees) {
    path_ = &path;
    segment_ = segment;
    index_ = 0;
    wheelbase_ = wheelbase;
    lockDegrees_ = lockDegrees;
    integral_ = 0.0f;
    stillFor_ = 0.0f;
}

PathFollower::Command PathFollower::Step(const PlanPose& axle, float speed, float clearance,
                                         float dt) {
    Command cmd;
    if (!path_ || segment_ >= path_->segments.size())
        return cmd;
    const PathSegment& seg = path_->segments[segment_];
    const float sign = seg.reverse ? -1.0f : 1.0f;
    const float travel = speed * sign;  // m/s along the segment's way

    cmd.fix = path_->Locate(segment_, axle, index_, 3.0f);
    index_ = cmd.fix.index;
    const float length = seg.length();
    // Past the end the distance left is measured along the last heading.
    float remaining = length - cmd.fix.s;
    if (cmd.fix.s >= length - 1e-3f) {
        const PlanPose end = seg.points.back().pose;
        const engine::Vec2 way = end.forward() * sign;
        remaining = glm::dot(end.position() - axle.position(), way);
    }
    cmd.remaining = remaining;
    cmd.lost = std::fabs(cmd.fix.lateral) > tuning_.lostOffset ||
               std::fabs(cmd.fix.heading) > tuning_.lostHeading;

    // --- steering: the curvature ahead, corrected for offset and heading
    const float ahead = std::max(travel, 0.0f) * tuning_.anticipation;
    const float pathCurvature = path_->At(segment_, cmd.fix.s + ahead).curvature;
    const float correction =
        tuning_.lateralGain * cmd.fix.lateral + tuning_.headingGain * cmd.fix.heading;
    const float curvature = pathCurvature - sign * correction;
    const float lock = glm::radians(std::max(lockDegrees_, 1.0f));
    const float angle = std::atan(wheelbase_ * curvature);
    cmd.inputs.steer = std::clamp(angle / lock, -1.0f, 1.0f);

    // --- speed: open, curve, near something, and the stop at the end
    float target = seg.reverse ? tuning_.reverseSpeed : tuning_.cruiseSpeed;
    if (std::fabs(pathCurvature) > 1e-3f)
        target = std::min(target, tuning_.curveSpeed);
    target = std::min(target, tuning_.nearSpeed + tuning_.nearPerMetre * std::max(clearance, 0.0f));
    const float toStop = std::max(remaining - tuning_.stopWindow * 0.5f, 0.0f);
    target = std::min(target, std::max(std::sqrt(2.0f * tuning_.stopDecel * toStop),
                                       toStop > 0.0f ? tuning_.creepSpeed : 0.0f));

    if (remaining <= tuning_.stopWindow) {
        // At the end: stand on the brake until the car is still.
        cmd.inputs.throttle = 0.0f;
        cmd.inputs.brake = tuning_.stopBrake;
        integral_ = 0.0f;
        stillFor_ = std::fabs(speed) < 0.05f ? stillFor_ + dt : 0.0f;
        cmd.arrived = stillFor_ >= 0.1f;
        return cmd;
    }
    stillFor_ = 0.0f;
    const float error = target - travel;
    if (error >= -0.1f) {
        integral_ = std::clamp(integral_ + error * dt, -0.5f, 1.0f);
        cmd.inputs.throttle = std::clamp(tuning_.holdThrottle + tuning_.throttlePerSpeed * error +
                                             tuning_.throttleIntegral * integral_,
                                         0.0f, 1.0f);
    } else {
        integral_ = std::max(integral_ - 0.5f * dt, 0.0f);
        cmd.inputs.brake = std::clamp(tuning_.brakePerSpeed * -error, 0.0f, 1.0f);
    }
    return cmd;
}

}  // namespace game
