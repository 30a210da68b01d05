#pragma once
// A text label drawn in the object's UiRect: captions, counters, messages. One line per
// '\n'; lines are centred vertically in the rect as a block and aligned horizontally by
// `alignment`. Text that does not fit is drawn past the rect (not clipped, not wrapped).

#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

class Text : public UiGraphic {
  public:
    enum class Alignment { Left, Center, Right };

    Text() : UiGraphic(/*raycastTargetDefault=*/false) {}

    // The text, UTF-8. Default empty.
    std::string text;
    // Height of a line, design px. Default 36.
    float fontSize = 36.0f;
    // Horizontal placement of each line in the rect. Default Left.
    Alignment alignment = Alignment::Left;
    // A thin rim drawn round every glyph, for labels over the 3D view or a busy
    // background (a light label over a yellow floor mark). Default clear: none.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    // True: a text wider than its rect is drawn in smaller type, just small enough for
    // its widest line to fit (for names the player chose, which may be long). Default
    // false: drawn at fontSize, whatever its width.
    bool shrinkToFit = false;
    // (inherited) color: default opaque white; raycastTarget: default false, so labels on
    // buttons let the click through to the button's face.
};

}  // namespace engine
