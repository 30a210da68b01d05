#pragma once
// Easing of a tween's progress: how the share of the way covered follows the share of
// the time spent.

namespace engine {

enum class Ease {
    Linear,  // constant speed (the default)
    InOut,   // starts and ends gently: smoothstep, 3t² − 2t³
};

// Share of the way covered after the share `t` (0..1) of the time.
constexpr float ApplyEase(Ease ease, float t) {
    return ease == Ease::InOut ? t * t * (3.0f - 2.0f * t) : t;
}

}  // namespace engine
