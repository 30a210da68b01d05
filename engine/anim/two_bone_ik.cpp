/*
 * Computes rotations that aim one transform at a point or make a two-bone chain reach it. The
 * solver places the middle joint by trigonometry, then uses FromToRotation to swing each bone from
 * its current direction to the wanted one. Positions are read from the transforms on every call,
 * so nothing carries over between calls.
 */
#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector at a right angle to the unit vector `v`.
Vec3 AnyPerpendicular(const Vec3& v) {
    const Vec3 other = std::abs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

// The part of `v` at a right angle to the unit vector `axis`, unit length, or zero.
Vec3 Across(const Vec3& v, const Vec3& axis) {
    const Vec3 p = v - axis * glm::dot(v, axis);
    const float len = glm::length(p);
    return len > kTiny ? p / len : Vec3(0.0f);
}

}  // namespace

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < kTiny || lt < kTiny)
        return Quat(1, 0, 0, 0);
    const Vec3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d > 1.0f - kTiny)
        return Quat(1, 0, 0, 0);
    // Opposite directions have a zero cross product and so no axis of their own; a half turn about
    // any perpendicular does.
    if (d < -1.0f + kTiny)
        return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(a));
    const Vec3 c = glm::cross(a, b);
    // 1 + cos with the cross product is a scaled half-angle quaternion: at 90 degrees, (1, axis)
    // normalizes to (0.707, 0.707 axis).
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

void SolveTwoBone(Transform& upper, Transform& lower, const Transform& end, const Vec3& target,
                  const Vec3& bendDirection) {
    const Vec3 a = upper.position();
    const Vec3 b = lower.position();
    const Vec3 c = end.position();
    const float upperLen = glm::length(b - a);
    const float lowerLen = glm::length(c - b);
    const Vec3 toTarget = target - a;
    const float dist = glm::length(toTarget);
    if (upperLen < kTiny || lowerLen < kTiny || dist < kTiny)
        return;
    const Vec3 dir = toTarget / dist;
    // Reach: never quite straight (keeps the bend side defined), never folded flat.
    const float longest = (upperLen + lowerLen) * 0.9999f;
    const float shortest = std::abs(upperLen - lowerLen) + 1e-4f;
    // Bones of 0.4 and 0.3 give a range of 0.1001 to 0.69993. The inner min matters when one bone
    // is tiny: the lower bound could then exceed the upper, which std::clamp forbids.
    const float reach = std::clamp(dist, std::min(shortest, longest), longest);

    Vec3 bend = Across(bendDirection, dir);
    if (bend == Vec3(0.0f))
        bend = Across(b - a, dir);
    if (bend == Vec3(0.0f))
        bend = AnyPerpendicular(dir);
    // Law of cosines: the angle at the shoulder/hip between the limb's line and the upper bone.
    const float cosAngle = std::clamp(
        (upperLen * upperLen + reach * reach - lowerLen * lowerLen) / (2.0f * upperLen * reach),
        -1.0f, 1.0f);
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    // Bones 3 and 4 with reach 5 give cosine 0.6 and sine 0.8, so the joint sits 1.8 along the
    // line and 2.4 to the bend side.
    const Vec3 joint = a + dir * (upperLen * cosAngle) + bend * (upperLen * sinAngle);
    const Vec3 reached = a + dir * reach;

    upper.SetRotation(FromToRotation(b - a, joint - a) * upper.rotation());
    // Turning the upper bone moved both children, so their positions are read again; b and c are
    // stale here.
    const Vec3 jointNow = lower.position();
    const Vec3 endNow = end.position();
    lower.SetRotation(FromToRotation(endNow - jointNow, reached - jointNow) * lower.rotation());
}

void AimAt(Transform& bone, const Vec3& point, float weight, float maxDegrees) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    const Vec3 to = point - bone.position();
    if (weight <= 0.0f || glm::length(to) < kTiny)
        return;
    const Vec3 forward = bone.forward();
    const Vec3 dir = glm::normalize(to);
    const float angle = std::acos(std::clamp(glm::dot(forward, dir), -1.0f, 1.0f));
    if (angle < kTiny)
        return;
    Vec3 axis = glm::cross(forward, dir);
    // A vanishing cross product here means the point lies straight behind, so the bone turns about
    // its own up axis.
    axis = glm::length(axis) > kTiny ? glm::normalize(axis) : bone.up();
    // At 120 degrees off with weight 0.5 the turn is 60; with weight 1 and a limit of 70 it is 70.
    const float turn = std::min(angle * weight, glm::radians(std::max(maxDegrees, 0.0f)));
    bone.SetRotation(glm::angleAxis(turn, axis) * bone.rotation());
}

}  // namespace engine
