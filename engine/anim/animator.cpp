/*
 * Plays a keyframed clip on an object's transform and bends a humanoid rig towards look and limb
 * goals. Each update samples the clip and applies it relative to the pose captured on first
 * enable. The IK pass is separate: RunIkPass collects goals from the object's providers, then
 * turns the head and solves the limbs. Enabled animators list themselves in a per-engine service,
 * which EnabledIn finds.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ik_goal_provider.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

void AnimationClip::Sample(float t, Vec3& position, Quat& rotation) const {
    if (keys.empty()) {
        position = Vec3(0.0f);
        rotation = Quat(1, 0, 0, 0);
        return;
    }
    const float len = length();
    // Negative times count as 0 before wrapping. In a 2 s loop, t = 5 samples at 1, and t = 2
    // wraps to 0, so the last key's own pose is not sampled at the seam.
    if (loop && len > 0.0f)
        t = std::fmod(std::max(t, 0.0f), len);
    if (t <= keys.front().time) {
        position = keys.front().localPosition;
        rotation = QuatFromEuler(keys.front().localEuler);
        return;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        if (t > b.time)
            continue;
        const float span = b.time - a.time;
        // Keys at 1 s and 3 s with t = 1.5 give f = 0.25. The guard keeps keys with equal times
        // from dividing by zero.
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        position = glm::mix(a.localPosition, b.localPosition, f);
        rotation = glm::slerp(QuatFromEuler(a.localEuler), QuatFromEuler(b.localEuler), f);
        return;
    }
    position = keys.back().localPosition;
    rotation = QuatFromEuler(keys.back().localEuler);
}

Animator::Enabled* Animator::EnabledIn(const World& world) {
    return world.engine().Find<Enabled>();
}

Animator::~Animator() {
    // An animator goes with its object, before the engine's services.
    if (listedIn_)
        std::erase(listedIn_->animators, this);
}

void Animator::OnDisable() {
    if (listedIn_)
        std::erase(listedIn_->animators, this);
    listedIn_ = nullptr;
}

void Animator::OnEnable() {
    // listedIn_ doubles as the "already listed" mark, so an animator is in the list at most once;
    // OnDisable resets it.
    if (!listedIn_) {
        listedIn_ = &engine().Service<Enabled>();
        listedIn_->animators.push_back(this);
    }
    // The base pose is taken only once. Taking it again on a later enable would read a transform
    // the clip has already moved, and the offset would add up.
    if (bound_)
        return;
    bound_ = true;
    basePosition_ = transform().localPosition();
    baseRotation_ = transform().localRotation();
}

void Animator::OnUpdate() {
    if (!clip || clip->keys.empty())
        return;
    time_ += engine().time().deltaTime() * speed;
    Vec3 p;
    Quat q;
    clip->Sample(time_, p, q);
    // The clip's offset is turned by the base rotation: with a base turned 180 degrees about Y, a
    // key at (1, 0, 0) moves the object by (-1, 0, 0) in its parent's space.
    transform().SetLocalPosition(basePosition_ + baseRotation_ * p);
    transform().SetLocalRotation(baseRotation_ * q);
}

void Animator::OnStart() {
    // A rig bound earlier through Rebind is kept.
    if (!rigBound_)
        Rebind();
}

void Animator::Rebind() {
    rigBound_ = true;
    rig_.Bind(transform());
}

void Animator::SetLookWeight(float weight) {
    lookWeight_ = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetGoalPositionWeight(LimbGoal limb, float weight) {
    Goal(limb).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetGoalRotationWeight(LimbGoal limb, float weight) {
    Goal(limb).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetGoalPosition(LimbGoal limb, const Vec3& position) {
    Goal(limb).position = position;
}

void Animator::SetGoalRotation(LimbGoal limb, const Quat& rotation) {
    Goal(limb).rotation = glm::normalize(rotation);
}

// Restores the rig's pose first, so that this pass does not build on the bones the last one bent.
// Providers are asked even without a complete rig; only the solving needs one.
void Animator::RunIkPass() {
    const bool human = rig_.complete();
    if (human)
        rig_.RestorePose();
    // By index: a provider may add components to the object.
    GameObject& object = gameObject();
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (auto* provider = dynamic_cast<IkGoalProvider*>(c); provider && c->isActiveAndEnabled())
            provider->UpdateIkGoals(*this);
    }
    // Checked again because a provider may have changed the rig; the bone pointers below are
    // dereferenced without a null test.
    if (!human || !rig_.complete())
        return;
    if (lookWeight_ > 0.0f)
        AimAt(*rig_.Bone(HumanBone::Head), lookPoint_, lookWeight_, lookMaxDegrees);
    for (std::size_t i = 0; i < kLimbGoalCount; ++i)
        SolveLimb(LimbGoal(i));
}

void Animator::SolveLimb(LimbGoal limb) {
    // Rows are indexed by the LimbGoal value and must keep its order; each runs from the root
    // joint to the end.
    static constexpr HumanBone kChains[kLimbGoalCount][3] = {
        {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
        {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
        {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
        {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
    };
    const IkGoal& g = goal(limb);
    const auto& chain = kChains[std::size_t(limb)];
    Transform& upper = *rig_.Bone(chain[0]);
    Transform& lower = *rig_.Bone(chain[1]);
    Transform& end = *rig_.Bone(chain[2]);
    if (g.positionWeight > 0.0f) {
        // The weight moves the target, not the solved joints: an end at 0 and a goal at 4 with
        // weight 0.25 aim for 1.
        const Vec3 target = glm::mix(end.position(), g.position, g.positionWeight);
        const Vec3 bend = transform().TransformDirection(bendDirections[std::size_t(limb)]);
        SolveTwoBone(upper, lower, end, target, bend);
    }
    // Comes after the position solve, since turning the upper bones also turns the end bone in
    // world space and would undo a rotation set earlier.
    if (g.rotationWeight > 0.0f)
        end.SetRotation(glm::slerp(end.rotation(), g.rotation, g.rotationWeight));
}

}  // namespace engine
