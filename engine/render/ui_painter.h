#pragma once
// Draws the UI model (engine/ui) into a Dear ImGui draw list: images as filled rects (or
// their picture, found by sprite name in the world's engine's SpriteLibrary, when
// `pictures` can give its GL texture), texts with the game's font,
// buttons tinted when they cannot be pressed. The UI is laid
// out on the design screen (design_screen.h) and scaled to the window by a WindowFit.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/ui_atlas.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class GameObject;
class World;
class WindowFit;

class UiPainter {
  public:
    // `font`: the font loaded for the UI (its size is the base of every text size).
    // `pictures`: where a picture is drawn from (null when no sprite of the name is
    // registered), shown `drawnPx` px wide (the larger of its drawn sides); texture 0 when
    // there is none.
    using Pictures = std::function<UiPicture(const TextureRef& picture, float drawnPx)>;
    explicit UiPainter(ImFont* font, Pictures pictures = nullptr)
        : font_(font), pictures_(std::move(pictures)) {}
    // Keep one painter from frame to frame: its working list is reused.
    void Draw(const World& world, const WindowFit& fit, ImDrawList& list) const;

  private:
    ImFont* font_;
    Pictures pictures_;
    mutable std::vector<GameObject*> order_;  // Draw's working list, kept for its storage
};

}  // namespace engine
