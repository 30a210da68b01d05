#pragma once
// A pose on the ground plane, as the autopilot plans and drives it: a point in world X
// and Z (metres) and a heading (yaw, radians). Yaw follows the world frame (math.h): 0
// faces +Z, a positive yaw turns +Z towards +X (clockwise seen from above, a right turn).

#include <cmath>

#include "engine/core/math.h"

namespace game {

struct PlanPose {
    float x = 0.0f;    // world X, metres. Default 0.
    float z = 0.0f;    // world Z, metres. Default 0.
    float yaw = 0.0f;  // heading, radians; 0 faces +Z. Default 0.

    engine::Vec2 position() const { return {x, z}; }
    // Unit vectors in (X, Z): where the pose faces, and its right-hand side.
    engine::Vec2 forward() const { return {std::sin(yaw), std::cos(yaw)}; }
    engine::Vec2 right() const { return {std::cos(yaw), -std::sin(yaw)}; }
    // The point `ahead` metres along the heading and `side` metres to the right.
    engine::Vec2 At(float ahead, float side) const {
        return position() + forward() * ahead + right() * side;
    }
};

// `angle` brought into (-pi, pi], radians.
inline float WrapAngle(float angle) {
    constexpr float kPi = 3.14159265358979f;
    angle = std::remainder(angle, 2.0f * kPi);
    return angle <= -kPi ? angle + 2.0f * kPi : angle;
}

// Heading of a direction (X, Z) in the plan's yaw convention, radians.
inline float YawOf(engine::Vec2 direction) {
    return std::atan2(direction.x, direction.y);
}

}  // namespace game
