#pragma once
// The design screen: every UI layout is authored for a 1920x1080 screen of design pixels,
// (0, 0) at the top-left corner, y growing downwards. WindowFit maps it into a real window.

#include "engine/ui/pixel_rect.h"

namespace engine {

class DesignScreen {
  public:
    static constexpr float kWidth = 1920.0f;   // design px
    static constexpr float kHeight = 1080.0f;  // design px

    // (0, 0) - (1920, 1080): the rect that UI roots are laid out in.
    static PixelRect Rect();
    static Vec2 Size() { return {kWidth, kHeight}; }
};

}  // namespace engine
