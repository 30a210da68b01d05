#pragma once
// Plays an AnimationClip on its object's transform while the component is enabled, and
// poses a humanoid figure by inverse kinematics. A scene holds the animator disabled and
// gameplay enables it to start the motion; time runs on the scaled clock. The clip's
// poses are relative to the pose the object had when the animator first played (so a
// clip authored around the origin works anywhere).
//
// Humanoid figures: when the object's tree holds the bones of a HumanoidRig
// (humanoid_rig.h), the animator binds them at its start (or at Rebind) and runs an
// inverse-kinematics pass in every frame that is drawn, for every figure that may show in
// it. The pass only changes where the bones are drawn (nothing of the game's logic or its
// physics reads them), so a frame that is not drawn (headless) skips it. Its order:
//   1. the animation: OnUpdate samples the clip onto the object's transform
//   2. (every other component's OnUpdate and OnLateUpdate; the IK pass runs after them, so
//      it sees where the frame's gameplay put the figure and its goals)
//   3. before the frame is drawn (PoseForDrawing, from the renderer): the bones go back to
//      their rest pose (the pose the animation gives them; clips here move the object,
//      not single bones) …
//   4. … every IkGoalProvider on the object sets goals (ik_goal_provider.h) …
//   5. … and the solve: the head turns towards the look point by the look weight, then
//      each limb with a weight reaches for its goal (two-bone IK, two_bone_ik.h) in the
//      order left foot, right foot, left hand, right hand.
// Goals and weights stay as set until set again. The pass allocates nothing.

#include <array>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/anim/ik_goal.h"
#include "engine/core/component.h"

namespace engine {

class World;

class Animator : public Component {
  public:
    AnimationClipRef clip;  // what to play; none: the animator does nothing
    float speed = 1.0f;     // playback rate. Default 1.

    // Largest turn of the head towards the look point, degrees. Default 70.
    float lookMaxDegrees = 70.0f;
    // Which way each limb's middle joint bends, in the frame of the animator's object,
    // by LimbGoal: knees forwards and up, elbows down and out. Need not be unit length.
    std::array<Vec3, kLimbGoalCount> bendDirections{
        Vec3(0.0f, 0.5f, 1.0f),     // left knee
        Vec3(0.0f, 0.5f, 1.0f),     // right knee
        Vec3(-0.6f, -1.0f, -0.3f),  // left elbow
        Vec3(0.6f, -1.0f, -0.3f),   // right elbow
    };

    float time() const { return time_; }
    bool finished() const { return clip && !clip->loop && time_ >= clip->length(); }

    // --- the humanoid rig

    // Every bone of the rig was found under the object.
    bool humanoid() const { return rig_.complete(); }
    // A bone's transform, or null (not found or not bound yet).
    Transform* Bone(HumanBone bone) const { return rig_.Bone(bone); }
    const HumanoidRig& rig() const { return rig_; }
    // Looks the bones up again and takes their current local rotations as the rest pose
    // (after building or changing the figure's tree; the start does it once by itself).
    void Rebind();

    // --- inverse-kinematics goals (see IkGoal for the weights)

    // How much the head turns towards the look point, 0..1 (clamped). Default 0.
    void SetLookWeight(float weight);
    float lookWeight() const { return lookWeight_; }
    // The point the head looks at, world frame, metres. Default the origin.
    void SetLookPoint(const Vec3& point) { lookPoint_ = point; }
    Vec3 lookPoint() const { return lookPoint_; }
    void SetGoalPositionWeight(LimbGoal limb, float weight);
    void SetGoalRotationWeight(LimbGoal limb, float weight);
    void SetGoalPosition(LimbGoal limb, const Vec3& position);
    void SetGoalRotation(LimbGoal limb, const Quat& rotation);
    const IkGoal& goal(LimbGoal limb) const { return goals_[std::size_t(limb)]; }

    // One inverse-kinematics pass (steps 3 to 5 above). Does nothing on a figure that is
    // not humanoid, except asking the providers for goals.
    void RunIkPass();
    // The pass of every enabled animator of `world` whose figure may show in the frame
    // about to be drawn: `mayShow(lo, hi)` answers for world bounds (metres) round the
    // figure. The renderer calls it once per drawn frame, before it gathers what to draw.
    template <class MayShow>
    static void PoseForDrawing(const World& world, MayShow&& mayShow);
    // Bounds a figure's pose stays within round its animator's object, metres.
    static constexpr float kFigureReach = 1.5f;

    Animator() = default;
    ~Animator() override;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    // The enabled animators of one engine, in the order they were enabled.
    struct Enabled {
        std::vector<Animator*> animators;
    };
    static Enabled* EnabledIn(const World& world);

    IkGoal& Goal(LimbGoal limb) { return goals_[std::size_t(limb)]; }
    void SolveLimb(LimbGoal limb);

    Enabled* listedIn_ = nullptr;                 // the list this animator is on while enabled
    bool bound_ = false;                          // the clip's base pose was taken
    Vec3 basePosition_{0.0f};                     // local position when first played, metres
    Quat baseRotation_{1, 0, 0, 0};               // local rotation when first played
    float time_ = 0.0f;                           // clip time, seconds
    bool rigBound_ = false;                       // Rebind ran
    HumanoidRig rig_;                             // the figure's bones
    float lookWeight_ = 0.0f;                     // see lookWeight()
    Vec3 lookPoint_{0.0f};                        // see lookPoint(), world, metres
    std::array<IkGoal, kLimbGoalCount> goals_{};  // by LimbGoal
};

template <class MayShow>
void Animator::PoseForDrawing(const World& world, MayShow&& mayShow) {
    Enabled* listed = EnabledIn(world);
    if (!listed)
        return;
    // By index: a pass may enable another animator (a provider adding one).
    std::vector<Animator*>& all = listed->animators;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Animator* a = all[i];
        const Vec3 at = a->transform().position();
        if (mayShow(at - Vec3(kFigureReach), at + Vec3(kFigureReach)))
            a->RunIkPass();
    }
}

}  // namespace engine
