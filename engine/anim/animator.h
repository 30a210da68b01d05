#pragma once
// Plays an AnimationClip on its object's transform while the component is enabled. A
// scene holds the animator disabled and gameplay enables it to start the motion; time
// runs on the scaled clock. The clip's poses are relative to the pose the object had when
// the animator first played (so a clip authored around the origin works anywhere).

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
  public:
    AnimationClipRef clip;  // what to play; none: the animator does nothing
    float speed = 1.0f;     // playback rate. Default 1.

    float time() const { return time_; }
    bool finished() const { return clip && !clip->loop && time_ >= clip->length(); }

    void OnEnable() override;
    void OnUpdate() override;

  private:
    bool bound_ = false;
    Vec3 basePosition_{0.0f};
    Quat baseRotation_{1, 0, 0, 0};
    float time_ = 0.0f;
};

}  // namespace engine
