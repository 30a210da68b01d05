#pragma once
// The pictures of the ads, which the game supplies (an engine service: Provide<AdArtwork>).
// The ads painter (ads_painter.h) draws them and then its own controls over them: the
// "Ad" badge, the close X of a still, the progress bar, the seconds left and the skip
// control of a video. Without an AdArtwork every creative is a plain grey panel.
//
// Drawing is on the design screen (design_screen.h) through an AdPen, which converts to
// window pixels; the calls run inside the window's ImGui frame, on the main thread, and
// change nothing.

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/pixel_rect.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class WindowFit;

// A colour packed as the draw list takes it.
using AdColor = uint32_t;
constexpr AdColor AdRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}

// Draws on the design screen; converts to window px as it goes.
class AdPen {
  public:
    enum class Align { Left, Center };

    AdPen(const WindowFit& fit, ImDrawList& list, const ImFont* font)
        : fit_(fit), list_(list), font_(font) {}

    void Fill(const PixelRect& r, AdColor color, float rounding = 0.0f) const;
    void Outline(const PixelRect& r, AdColor color, float rounding, float thickness) const;
    // A vertical gradient from `top` to `bottom`.
    void Gradient(const PixelRect& r, AdColor top, AdColor bottom) const;
    void Line(Vec2 a, Vec2 b, AdColor color, float thickness) const;
    // `size`: design px of the text's height. `anchor`: the top-left corner (Left) or the
    // centre (Center) of the text. Nothing without a font.
    void Text(const std::string& text, float size, Vec2 anchor, AdColor color, Align align) const;
    // Covers the whole window (not only the design screen) with `color`.
    void Shade(AdColor color) const;
    // The design screen drawn on: (0, 0) to its size, design px; and whether it is taller
    // than wide.
    PixelRect screen() const;
    bool portrait() const;

  private:
    const WindowFit& fit_;
    ImDrawList& list_;
    const ImFont* font_;
};

class AdArtwork {
  public:
    virtual ~AdArtwork() = default;
    // A banner view's creative, filling `creative` (a wide strip or a card).
    virtual void Banner(const AdPen& pen, const PixelRect& creative) const = 0;
    // A still full-screen ad (interstitial) on the whole design screen.
    virtual void Still(const AdPen& pen) const = 0;
    // A video (rewarded display ad, video placement) on the whole design screen;
    // `progress` runs from 0 to 1 over its length.
    virtual void Video(const AdPen& pen, float progress) const = 0;
};

}  // namespace engine
