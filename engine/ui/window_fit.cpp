/*
 * Takes scale and design size from DesignScreen once, at construction, so a resized window needs a
 * new WindowFit.
 */
#include "engine/ui/window_fit.h"

#include <limits>

#include "engine/ui/design_screen.h"

namespace engine {

WindowFit::WindowFit(Vec2 windowSize)
    : windowSize_(windowSize),
      scale_(DesignScreen::ScaleFor(windowSize)),
      designSize_(DesignScreen::SizeFor(windowSize)) {}

PixelRect WindowFit::viewport() const {
    return ToWindow(PixelRect{Vec2(0.0f), designSize_});
}

PixelRect WindowFit::ToWindow(const PixelRect& designRect) const {
    return {ToWindow(designRect.min), ToWindow(designRect.max)};
}

Vec2 WindowFit::ToDesign(Vec2 windowPoint) const {
    // Without this check a scale of 0 would be the divisor below, giving infinities for non-zero
    // coordinates.
    if (!hasArea())
        return Vec2(std::numeric_limits<float>::quiet_NaN());
    return windowPoint / scale_;
}

}  // namespace engine
