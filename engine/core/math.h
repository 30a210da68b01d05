#pragma once
// Vectors, rotations and colours used across the engine and the game.
//
// World frame: left-handed, +X right, +Y up, +Z forward (a vehicle drives along its +Z).
// A positive rotation about +Y turns +Z towards +X (clockwise seen from above).
// Euler angles are in degrees and are applied Z first, then X, then Y, so (pitch, yaw, 0)
// is "turn by yaw, then tilt by pitch" as a camera or a door expects.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, each channel 0..1 (not clamped). Default: opaque white.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
};

// Rotation from Euler angles in degrees (order: Z, then X, then Y).
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of QuatFromEuler).
Vec3 EulerFromQuat(const Quat& q);

}  // namespace engine
