#pragma once
// The bones of a humanoid figure, found by name under the figure's object. A figure is a
// tree of plain scene objects; the rig names the ones it moves:
//
//   Hips ── Spine ── Head
//        │        ├─ LeftUpperArm ── LeftLowerArm ── LeftHand
//        │        └─ RightUpperArm ── RightLowerArm ── RightHand
//        ├─ LeftUpperLeg ── LeftLowerLeg ── LeftFoot
//        └─ RightUpperLeg ── RightLowerLeg ── RightFoot
//
// Only the names count, found depth-first anywhere under the figure (the first match
// wins), so the tree may hold more objects (meshes, props) in between. Each bone's local
// +Z is where it faces (the head looks along it); a limb bone points at its child.
//
// Bind() records every bone's local rotation as its rest pose; RestorePose() puts the
// bones back there (the inverse-kinematics pass starts from it every frame). Binding
// allocates (it keeps references); nothing else does.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {

class Transform;

enum class HumanBone : uint8_t {
    Hips,
    Spine,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
inline constexpr std::size_t kHumanBoneCount = 15;

// The object name of a bone: "Hips", "Spine", "Head", "LeftUpperArm" … "RightFoot".
std::string_view BoneName(HumanBone bone);

class HumanoidRig {
  public:
    // Looks every bone up under `figure` (not `figure` itself) and records the rest pose.
    // True when all of them were found; a partial rig keeps what it found.
    bool Bind(const Transform& figure);
    // Every bone was found and is still there.
    bool complete() const;
    // The bone's transform, or null when it was not found or is gone.
    Transform* Bone(HumanBone bone) const;
    // Puts every bone found back to its local rotation at Bind.
    void RestorePose() const;

  private:
    std::array<Ref<GameObject>, kHumanBoneCount> bones_{};  // by HumanBone; empty: not found
    std::array<Quat, kHumanBoneCount> rest_{};              // local rotations at Bind
};

}  // namespace engine
