/*
 * Limits each control to one refresh per frame, whether Contribute or the component's own OnUpdate
 * comes first: both go through EnsureFresh, where the stored frame number turns later calls in
 * that frame into no-ops.
 */
#include "engine/vehicle/on_screen_control.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void OnScreenControl::Contribute(DriverInputs& inputs) {
    EnsureFresh();
    AddTo(inputs);
}

void OnScreenControl::OnUpdate() {
    EnsureFresh();
}

void OnScreenControl::EnsureFresh() {
    const Time& time = engine().time();
    if (refreshedFrame_ == time.frameCount())
        return;
    // Marked before the Input lookup, so a frame without an Input service is not retried and the
    // control keeps its previous state.
    refreshedFrame_ = time.frameCount();
    const Input* input = engine().Find<Input>();
    if (!input)
        return;
    Refresh(*input, float(time.scaledDeltaNanos()) / float(Time::kNanosPerSecond));
}

PixelRect OnScreenControl::ScreenRect() const {
    const UiRect* rect = gameObject().GetComponent<UiRect>();
    return rect ? rect->ScreenRect() : PixelRect{};
}

bool OnScreenControl::AnyContactInside(const Input& input) const {
    if (input.contacts().empty())
        return false;  // (laying the rect out is the costly part)
    const PixelRect rect = ScreenRect();
    return std::any_of(input.contacts().begin(), input.contacts().end(),
                       [&](const Touch& t) { return t.down() && rect.Contains(t.position); });
}

}  // namespace engine
