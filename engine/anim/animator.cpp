#include "engine/anim/animator.h"

#include <cmath>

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
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        position = glm::mix(a.localPosition, b.localPosition, f);
        rotation = glm::slerp(QuatFromEuler(a.localEuler), QuatFromEuler(b.localEuler), f);
        return;
    }
    position = keys.back().localPosition;
    rotation = QuatFromEuler(keys.back().localEuler);
}

void Animator::OnEnable() {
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
    transform().SetLocalPosition(basePosition_ + baseRotation_ * p);
    transform().SetLocalRotation(baseRotation_ * q);
}

}  // namespace engine
