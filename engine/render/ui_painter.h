#pragma once
// Draws the UI model (engine/ui) into a Dear ImGui draw list: images as filled rects,
// texts with the game's font, buttons tinted when they cannot be pressed. The UI is laid
// out on the 1920x1080 design screen and scaled to the window by a WindowFit.

struct ImDrawList;
struct ImFont;

namespace engine {

class World;
class WindowFit;

class UiPainter {
  public:
    // `font`: the font loaded for the UI (its size is the base of every text size).
    explicit UiPainter(ImFont* font) : font_(font) {}
    void Draw(const World& world, const WindowFit& fit, ImDrawList& list) const;

  private:
    ImFont* font_;
};

}  // namespace engine
