#pragma once
// Draws the ads on screen into a Dear ImGui draw list, over the game's UI: every banner
// view that is visible() at its place (ad_layout.h), then the full-screen ad on show, if
// any, covering the whole window. The creatives are made up on the spot: a promotion for
// "Spot On Pro", the game's own fictional premium edition. Each carries the "Ad" badge.
//
//   still (interstitial)   the promotion with a close X in the top-right corner
//   video (rewarded display ad, video placement)
//                          a short animation with a progress bar along the bottom, the
//                          seconds left, and a skip control once it is offered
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
