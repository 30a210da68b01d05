/*
 * Looks up a fixed set of named objects below a figure and keeps a reference and a rest rotation
 * for each, by bone index. Bind fills both arrays and the rest only reads them, so until it has
 * run, lookups give null and restoring does nothing.
 */
#include "engine/anim/humanoid_rig.h"

#include "engine/core/transform.h"

namespace engine {
namespace {

// Indexed by HumanBone, so the order must match the enum; swapping two names would bind the wrong
// objects.
constexpr std::array<std::string_view, kHumanBoneCount> kBoneNames = {
    "Hips",         "Spine",         "Head",          "LeftUpperArm",  "LeftLowerArm",
    "LeftHand",     "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

Transform* FindDeep(const Transform& under, std::string_view name) {
    for (Transform* child : under.children()) {
        if (child->gameObject().name() == name)
            return child;
        if (Transform* t = FindDeep(*child, name))
            return t;
    }
    return nullptr;
}

}  // namespace

std::string_view BoneName(HumanBone bone) {
    return kBoneNames[std::size_t(bone)];
}

bool HumanoidRig::Bind(const Transform& figure) {
    bool all = true;
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = FindDeep(figure, kBoneNames[i]);
        bones_[i] = t ? &t->gameObject() : nullptr;
        rest_[i] = t ? t->localRotation() : Quat(1, 0, 0, 0);
        // No early exit on a missing bone: the others still get bound, so a partial rig stays
        // usable.
        all = all && t;
    }
    return all;
}

bool HumanoidRig::complete() const {
    for (const auto& b : bones_)
        if (!b)
            return false;
    return true;
}

Transform* HumanoidRig::Bone(HumanBone bone) const {
    GameObject* o = bones_[std::size_t(bone)].get();
    return o ? &o->transform() : nullptr;
}

void HumanoidRig::RestorePose() const {
    for (std::size_t i = 0; i < kHumanBoneCount; ++i)
        if (GameObject* o = bones_[i].get())
            o->transform().SetLocalRotation(rest_[i]);
}

}  // namespace engine
