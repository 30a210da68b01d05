#pragma once
// How the design screen (design_screen.h) sits in a real window: scaled uniformly until it
// fits, centred, with bars on the two sides that are left over (letterbox or pillarbox).
// The drawer maps design rects to window pixels with ToWindow; input maps the mouse or a
// touch from window pixels back with ToDesign before hit testing (ui_hit_test.h).
//
//   WindowFit fit({1280, 1024});        // 4:5 window: scale 2/3, bars top and bottom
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
    // Window px of the design screen's top-left corner (the width of the left bar and the
    // height of the top bar).
    Vec2 offset() const { return offset_; }
    bool hasArea() const { return scale_ > 0.0f; }
    // The part of the window that shows the design screen, in window px.
    PixelRect viewport() const;

    Vec2 ToWindow(Vec2 designPoint) const { return offset_ + designPoint * scale_; }
    PixelRect ToWindow(const PixelRect& designRect) const;
    // A point on a bar maps outside (0,0)-(1920,1080), so it hits no UI laid out inside
    // the design screen. Without area every point maps to NaN, which no rect contains.
    Vec2 ToDesign(Vec2 windowPoint) const;

  private:
    Vec2 windowSize_;
    float scale_ = 0.0f;
    Vec2 offset_{0.0f};
};

}  // namespace engine
