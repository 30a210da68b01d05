#include "engine/ui/design_screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec2 windowSize = DesignScreen::kDefaultWindow;  // see DesignScreen::WindowSize()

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

void DesignScreen::SetWindowSize(Vec2 windowPx) {
    if (HasArea(windowPx))
        windowSize = windowPx;
}

Vec2 DesignScreen::WindowSize() {
    return windowSize;
}

Vec2 DesignScreen::Size() {
    return SizeFor(windowSize);
}

PixelRect DesignScreen::Rect() {
    return {Vec2(0.0f), Size()};
}

bool DesignScreen::Portrait() {
    return windowSize.y > windowSize.x;
}

}  // namespace engine
