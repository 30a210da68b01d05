#pragma once
// One limb's inverse-kinematics goal as the animator keeps it between passes: how much
// the hand or foot is pulled to a world position and turned to a world rotation.

#include <cstddef>
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// The four limb ends an animator can pin.
enum class LimbGoal : uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr std::size_t kLimbGoalCount = 4;

struct IkGoal {
    // 0 leaves the limb as animated, 1 puts its end on `position` (when in reach; beyond
    // it the limb stretches straight towards it). Clamped to 0..1 when set. Default 0.
    float positionWeight = 0.0f;
    // 0 keeps the end's animated rotation, 1 turns it to `rotation`. Clamped to 0..1 when
    // set. Default 0.
    float rotationWeight = 0.0f;
    // Goal position, world frame, metres. Default the origin.
    Vec3 position{0.0f};
    // Goal rotation, world frame. Default identity.
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
