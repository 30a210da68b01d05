#pragma once
// An axis-aligned rectangle in pixels, y down: `min` is the top-left corner, `max` the
// bottom-right one. Used for design pixels (see design_screen.h) and window pixels alike.

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

struct PixelRect {
    Vec2 min{0.0f};  // top-left corner, px. Default (0, 0).
    Vec2 max{0.0f};  // bottom-right corner, px; >= min on both axes. Default (0, 0).

    static PixelRect FromPositionSize(Vec2 topLeft, Vec2 size) { return {topLeft, topLeft + size}; }
    // The rectangle spanned by two opposite corners given in any order.
    static PixelRect FromCorners(Vec2 a, Vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }

    // Left and top edges are inside, right and bottom edges are not, so two rects that
    // share an edge never both contain a point. False for NaN coordinates.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace engine
