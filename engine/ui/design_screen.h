#pragma once
// The design screen: every UI layout is authored in design pixels, (0, 0) at the top-left
// corner, y growing downwards, and the design screen always covers the whole window.
//
// Its size follows the window's shape. A reference screen is picked by orientation
// (1920x1080 for a window at least as wide as tall, 1080x1920 for a taller one), scaled
// uniformly until it just fits in the window, and the design screen is the window at that
// scale: the reference grown along the axis the window has to spare. So the design screen
// is never smaller than its reference (at least 1080 design px on both axes), a button of
// a given design size has the same size in window px whatever the aspect, and layouts that
// anchor to edges and corners reach the window's edges and corners.
//
//   window 1920x1080 -> design 1920x1080 (scale 1)
//   window  800x600  -> design 1920x1440 (scale 5/12: 4:3 is taller than the reference)
//   window 2400x1080 -> design 2400x1080 (scale 1)
//   window 1080x2400 -> design 1080x2400 (portrait reference, scale 1)
//
// The window the UI lays out for is the engine's own (DesignScreen::Of(engine)): the
// windowed runner sets it from the drawable size every frame, a headless run from the
// console's `window W H` (1920x1080 until then); a new engine starts at the default.
// WindowFit (window_fit.h) maps between the two.

#include "engine/ui/pixel_rect.h"

namespace engine {

class Engine;

class DesignScreen {
  public:
    static constexpr Vec2 kLandscape{1920.0f, 1080.0f};  // reference, design px
    static constexpr Vec2 kPortrait{1080.0f, 1920.0f};   // reference, design px
    // The window size a run lays out for until told otherwise (headless), window px.
    static constexpr Vec2 kDefaultWindow{1920.0f, 1080.0f};

    // Window px per design px for a window of `windowPx`; 0 when it has no area (or is
    // not finite).
    static float ScaleFor(Vec2 windowPx);
    // The design screen's size for a window of `windowPx`, design px; the landscape
    // reference when the window has no area.
    static Vec2 SizeFor(Vec2 windowPx);

    // The engine's design screen (an engine service, made at the default window).
    static DesignScreen& Of(Engine& engine);

    // The window the UI lays out for, window px. A size without area is ignored (a
    // minimised window keeps the last layout).
    void SetWindowSize(Vec2 windowPx);
    Vec2 WindowSize() const { return windowSize_; }

    // The current design screen: its size, and (0, 0) - Size(), the rect UI roots are laid
    // out in.
    Vec2 Size() const;
    PixelRect Rect() const;
    // Taller than wide: layouts that differ by orientation pick their portrait form.
    bool Portrait() const;

  private:
    Vec2 windowSize_ = kDefaultWindow;
};

}  // namespace engine
