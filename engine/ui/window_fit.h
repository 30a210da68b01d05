#pragma once
// How the design screen (design_screen.h) sits in a real window: scaled uniformly, it
// covers the window exactly (its size follows the window's shape, so there are no bars).
// The drawer maps design rects to window pixels with ToWindow; input maps the mouse or a
// touch from window pixels back with ToDesign before hit testing (ui_hit_test.h).
//
//   WindowFit fit({1280, 1024});        // 5:4 window: scale 2/3, design 1920x1536
//   Vec2 p = fit.ToDesign(mousePx);     // then UiHitTest::ClickAt(world, p)

#include "engine/ui/pixel_rect.h"

namespace engine {

class WindowFit {
  public:
    // `windowSize`: the window's drawable size in px. A size with no area (a minimised
    // window reports 0x0) gives a fit with no area: see hasArea().
    explicit WindowFit(Vec2 windowSize);

    Vec2 windowSize() const { return windowSize_; }
    // Window px per design px (the same on both axes); 0 when the window has no area.
    float scale() const { return scale_; }
    // The design screen's size for this window, design px.
    Vec2 designSize() const { return designSize_; }
    // Window px of the design screen's top-left corner: always (0, 0), the design screen
    // starts at the window's corner.
    Vec2 offset() const { return Vec2(0.0f); }
    bool hasArea() const { return scale_ > 0.0f; }
    // The part of the window that shows the design screen, in window px: all of it.
    PixelRect viewport() const;

    Vec2 ToWindow(Vec2 designPoint) const { return designPoint * scale_; }
    PixelRect ToWindow(const PixelRect& designRect) const;
    // Without area every point maps to NaN, which no rect contains.
    Vec2 ToDesign(Vec2 windowPoint) const;

  private:
    Vec2 windowSize_;
    float scale_ = 0.0f;
    Vec2 designSize_;
};

}  // namespace engine
