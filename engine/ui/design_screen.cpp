#include "engine/ui/design_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {
namespace {

bool HasArea(Vec2 px) {
    // Written so that NaN sizes also count as having none.
    return px.x > 0.0f && px.y > 0.0f && std::isfinite(px.x) && std::isfinite(px.y);
}

Vec2 ReferenceFor(Vec2 px) {
    return px.y > px.x ? DesignScreen::kPortrait : DesignScreen::kLandscape;
}

}  // namespace

float DesignScreen::ScaleFor(Vec2 windowPx) {
    if (!HasArea(windowPx))
        return 0.0f;
    const Vec2 reference = ReferenceFor(windowPx);
    return std::min(windowPx.x / reference.x, windowPx.y / reference.y);
}

Vec2 DesignScreen::SizeFor(Vec2 windowPx) {
    const float scale = ScaleFor(windowPx);
    if (scale <= 0.0f)
        return kLandscape;
    // The reference's own axis comes out exact; the other is at least the reference's.
    return glm::max(windowPx / scale, ReferenceFor(windowPx));
}

DesignScreen& DesignScreen::Of(Engine& engine) {
    return engine.Service<DesignScreen>();
}

void DesignScreen::SetWindowSize(Vec2 windowPx) {
    if (HasArea(windowPx))
        windowSize_ = windowPx;
}

Vec2 DesignScreen::Size() const {
    return SizeFor(windowSize_);
}

PixelRect DesignScreen::Rect() const {
    return {Vec2(0.0f), Size()};
}

bool DesignScreen::Portrait() const {
    return windowSize_.y > windowSize_.x;
}

}  // namespace engine
