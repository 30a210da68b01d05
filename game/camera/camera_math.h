#pragma once
// Small interpolation helpers the cameras and the driver figure share.

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace game::camera_math {

// Linear interpolation with the factor clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
inline engine::Vec3 Lerp(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Normalised (not spherical) interpolation of rotations with the factor clamped to
// [0, 1], the short way round.
inline engine::Quat Nlerp(const engine::Quat& a, engine::Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    const engine::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                         a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

// The angle between two directions, degrees, 0..180 (0 when either has no length).
inline float UnsignedAngle(const engine::Vec3& a, const engine::Vec3& b) {
    const float len = glm::length(a) * glm::length(b);
    if (len < 1e-12f)
        return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / len, -1.0f, 1.0f)));
}

}  // namespace game::camera_math
