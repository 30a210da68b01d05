#pragma once
// A simple keyframed clip of one transform's local pose: positions (metres) and Euler
// rotations (degrees) at times (seconds). Between keys the pose is interpolated linearly
// (rotations the shortest way). Used for stage zones (a turntable turning, a lift
// rising), obstacles that react to a hit and the driver getting out.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct AnimationKey {
    float time = 0.0f;         // seconds from the clip's start, increasing
    Vec3 localPosition{0.0f};  // metres
    Vec3 localEuler{0.0f};     // degrees
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationKey> keys;  // at least one, sorted by time
    bool loop = false;               // loop: wraps; otherwise holds the last key

    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
    // The pose at `time` seconds (wrapped or held).
    void Sample(float time, Vec3& position, Quat& rotation) const;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
