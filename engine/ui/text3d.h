#pragma once
// A text label placed in the 3D world, such as a vehicle's number plate. Not part of the
// screen layout and never hit-tested.
//
// Placement: the text lies in its object's local XY plane, centred on the object's origin,
// reading towards local +X with local +Y up, and is read from the object's -Z side (a
// camera behind it looking along +Z sees it the right way round). The transform's scale
// applies. One line per '\n', lines centred.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Text3D : public Component {
  public:
    // The text, UTF-8. Default empty.
    std::string text;
    // Colour of the glyphs. Default opaque white.
    Color color = Color::White();
    // Height of a line, metres (before the transform's scale). Default 0.1.
    float characterSize = 0.1f;
};

}  // namespace engine
