#include "game/autopilot/path_follower.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// How far ahead the follower looks for the next swing of the steering, metres.
constexpr float kSwingLookahead = 2.5f;
}  // namespace

void PathFollower::Start(const DrivePath& path, std::size_t segment, float wheelbase,
                         float lockDegrees, float steerSpeed) {
    steerSpeed_ = std::max(steerSpeed, 1.0f);
    path_ = &path;
    segment_ = segment;
    index_ = 0;
    wheelbase_ = wheelbase;
    lockDegrees_ = lockDegrees;
    integral_ = 0.0f;
    offsetSum_ = 0.0f;
    haveLast_ = false;
    stillFor_ = 0.0f;
}

float PathFollower::SteerFor(float curvature) const {
    const float lock = glm::radians(std::max(lockDegrees_, 1.0f));
    return std::clamp(std::atan(wheelbase_ * curvature) / lock, -1.0f, 1.0f);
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

    // --- the next swing of the steering: where, to what, and how long the wheels take
    const float here = path_->At(segment_, cmd.fix.s).curvature;
    float swingAt = -1.0f, swingTo = here;
    for (std::size_t i = index_; i < seg.points.size(); ++i) {
        const float d = seg.points[i].s - cmd.fix.s;
        if (d > kSwingLookahead)
            break;
        if (d >= 0.0f && std::fabs(seg.points[i].curvature - here) > 0.05f) {
            swingAt = d;
            swingTo = seg.points[i].curvature;
            break;
        }
    }
    const float lockDeg = std::max(lockDegrees_, 1.0f);
    const float swingSeconds =
        std::fabs(SteerFor(swingTo) - SteerFor(here)) * lockDeg / steerSpeed_;

    // --- steering: the path's curvature (the next one once the swing should begin, half
    // its time before the change), corrected for offset and heading
    const float rolling = std::max(travel, 0.0f);
    float pathCurvature = here;
    if (swingAt >= 0.0f && swingAt <= rolling * (0.5f * swingSeconds + tuning_.anticipation))
        pathCurvature = swingTo;
    offsetSum_ = std::clamp(offsetSum_ + cmd.fix.lateral * std::fabs(speed) * dt, -0.3f, 0.3f);
    // The heading error that moves the car off the path is that of the way the rear axle
    // actually goes: a car that slides a little (the tyres' grip is not perfect, more so
    // in reverse) points one way and moves another.
    float headingError = cmd.fix.heading;
    const engine::Vec2 moved = axle.position() - lastAxle_;
    if (haveLast_ && glm::length(moved) > 0.004f && std::fabs(speed) > 0.2f) {
        const float motionYaw = YawOf(seg.reverse ? -moved : moved);
        const PlanPose onPath = path_->At(segment_, cmd.fix.s).pose;
        headingError = WrapAngle(motionYaw - onPath.yaw);
    }
    lastAxle_ = axle.position();
    haveLast_ = true;
    const float correction = tuning_.lateralGain * cmd.fix.lateral +
                             tuning_.headingGain * headingError +
                             tuning_.offsetIntegral * offsetSum_;
    cmd.inputs.steer = SteerFor(pathCurvature - sign * correction);

    // --- speed: open, curve, near something, a swing ahead, and the stop at the end
    float target = seg.reverse ? tuning_.reverseSpeed : tuning_.cruiseSpeed;
    if (std::fabs(here) > 1e-3f)
        target = std::min(target, tuning_.curveSpeed);
    target = std::min(target, tuning_.nearSpeed + tuning_.nearPerMetre * std::max(clearance, 0.0f));
    if (swingAt >= 0.0f) {
        const float swingSpeed =
            std::clamp(tuning_.swingDistance / std::max(swingSeconds, 1e-3f), 0.15f, 1.2f);
        target =
            std::min(target, swingSpeed + tuning_.swingPerMetre * std::max(swingAt - 0.05f, 0.0f));
    }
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
        const float most =
            std::fabs(cmd.inputs.steer) > 0.5f ? tuning_.maxTurningThrottle : tuning_.maxThrottle;
        cmd.inputs.throttle = std::clamp(tuning_.holdThrottle + tuning_.throttlePerSpeed * error +
                                             tuning_.throttleIntegral * integral_,
                                         0.0f, most);
    } else {
        integral_ = std::max(integral_ - 0.5f * dt, 0.0f);
        cmd.inputs.brake = std::clamp(tuning_.brakePerSpeed * -error, 0.0f, 1.0f);
    }
    return cmd;
}

}  // namespace game
