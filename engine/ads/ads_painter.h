#pragma once
// Draws the ads on screen into a Dear ImGui draw list, over the game's UI: every banner
// view that is visible() at its place (ad_layout.h), then the full-screen ad on show, if
// any, covering the whole window. The pictures are the game's (ad_artwork.h); the painter
// adds the controls over them. Each carries the "Ad" badge.
//
//   still (interstitial)   the picture with a close X in the top-right corner
//   video (rewarded display ad, video placement)
//                          the picture (animated by the video's progress) with a progress
//                          bar along the bottom, the seconds left, and a skip control once
//                          it is offered
//
// Drawing reads the ads and changes nothing; the window runner calls it after the UI,
// inside the ImGui frame.

struct ImDrawList;
struct ImFont;

namespace engine {

class Engine;
class WindowFit;

class AdsPainter {
  public:
    // `font`: the UI's font; null uses ImGui's current font.
    explicit AdsPainter(ImFont* font) : font_(font) {}
    void Draw(const Engine& engine, const WindowFit& fit, ImDrawList& list) const;

  private:
    ImFont* font_;  // not owned; may be null
};

}  // namespace engine
