#pragma once
// What Image and Text share: a colour and whether the graphic takes part in hit tests.
// A graphic is drawn in its object's UiRect (ui_rect.h); without a UiRect on the same
// object it is neither drawn nor hit. Draw order: see ui_draw_order.h.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class UiGraphic : public Component {
  public:
    // Colour the graphic is drawn with (multiplies a picture). Default opaque white.
    Color color = Color::White();
    // True: the graphic catches pointer hits, so it is clickable (with a Button on it or
    // above it) and blocks whatever is drawn beneath it. False: hits pass through it.
    bool raycastTarget;

  protected:
    explicit UiGraphic(bool raycastTargetDefault) : raycastTarget(raycastTargetDefault) {}
};

}  // namespace engine
