#include "engine/ui/window_fit.h"

#include <cmath>
#include <limits>

#include "engine/ui/design_screen.h"

namespace engine {

WindowFit::WindowFit(Vec2 windowSize) : windowSize_(windowSize) {
    // Written so that NaN or infinite sizes also end up without area.
    if (!(windowSize.x > 0.0f && windowSize.y > 0.0f) || !std::isfinite(windowSize.x) ||
        !std::isfinite(windowSize.y))
        return;
    scale_ = std::min(windowSize.x / DesignScreen::kWidth, windowSize.y / DesignScreen::kHeight);
    offset_ = (windowSize - DesignScreen::Size() * scale_) * 0.5f;
}

PixelRect WindowFit::viewport() const {
    return ToWindow(DesignScreen::Rect());
}

PixelRect WindowFit::ToWindow(const PixelRect& designRect) const {
    return {ToWindow(designRect.min), ToWindow(designRect.max)};
}

Vec2 WindowFit::ToDesign(Vec2 windowPoint) const {
    if (!hasArea())
        return Vec2(std::numeric_limits<float>::quiet_NaN());
    return (windowPoint - offset_) / scale_;
}

}  // namespace engine
