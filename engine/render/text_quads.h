#pragma once
// Lays out 3D text labels (engine/ui/text3d.h) as glyph quads in the world, with the
// glyphs of a Dear ImGui font: two triangles per visible glyph, texture coordinates into
// the font's atlas. Placement follows Text3D: the local XY plane, reading along +X, lines
// centred on the origin and stacked downwards, one line `characterSize` metres high.

#include <vector>

#include "engine/core/math.h"

struct ImFont;

namespace engine {

class Text3D;

struct TextVertex {
    Vec3 position;  // metres, world frame
    Vec2 uv;        // into the font atlas
    Color color;    // the label's colour
};

class TextQuads {
  public:
    // Appends the glyphs of `text` placed by `model` (its object's local to world) to
    // `out`, six vertices per glyph. Returns the number of glyphs added.
    static int Append(const ImFont& font, const Text3D& text, const Mat4& model,
                      std::vector<TextVertex>& out);
};

}  // namespace engine
