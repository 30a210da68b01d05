/*
 * `elapsed_` is both clock and state: Begin sets it to 0, OnUpdate swings the rect about `rest_`
 * while it runs, and Stop, on time running out or on disabling, restores the rect.
 */
#include "content/ui/shake.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace content::ui {

void Shake::Begin() {
    auto* rect = gameObject().GetComponent<engine::UiRect>();
    if (!rect)
        return;
    // A restart in mid-swing keeps the old rest position; reading it again would take the
    // displaced spot for rest.
    if (!shaking())
        rest_ = rect->activeAnchoredPosition();
    elapsed_ = 0.0f;
}

void Shake::OnUpdate() {
    if (!shaking())
        return;
    auto* rect = gameObject().GetComponent<engine::UiRect>();
    if (!rect)
        return;
    elapsed_ += engine().time().unscaledDeltaTime();
    if (elapsed_ >= duration) {
        Stop();
        return;
    }
    // A swing that dies away towards the end.
    const float fade = 1.0f - elapsed_ / duration;
    // 6.2831853 is a full turn in radians. Halfway through, the fade is 0.5, so the default 16 px
    // reach is down to 8.
    const float swing = std::sin(elapsed_ * frequency * 6.2831853f) * amplitude * fade;
    rect->activeAnchoredPosition() = rest_ + engine::Vec2(swing, 0.0f);
}

void Shake::OnDisable() {
    Stop();
}

void Shake::Stop() {
    if (!shaking())
        return;
    elapsed_ = -1.0f;
    if (auto* rect = gameObject().GetComponent<engine::UiRect>())
        rect->activeAnchoredPosition() = rest_;
}

}  // namespace content::ui
