#pragma once
// A picture or a plain coloured rect filling the object's UiRect: backgrounds, panels,
// button faces, icons. A panel with an Image and no Button blocks clicks to what lies
// beneath it.

#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

class Image : public UiGraphic {
  public:
    Image() : UiGraphic(/*raycastTargetDefault=*/true) {}

    // Name of the picture, stretched over the rect and tinted by `color`. Empty (the
    // default): a plain rect of `color`.
    std::string sprite;
    // Radius of the rect's corners, design px (grows with the object's scale). Negative
    // (the default): 16 on a button and its pictures, none elsewhere.
    float cornerRadius = -1.0f;
    // (inherited) color: default opaque white; raycastTarget: default true.
};

}  // namespace engine
