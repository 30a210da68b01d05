#pragma once
// The console commands about the screen's layout:
//   `ui`          every shown, interactive element (buttons, input fields, on-screen
//                 controls, ad creatives and their controls) with its rect in window px,
//                 the pairs of them that overlap, and those not wholly in the window;
//   `window W H`  the window size the UI lays out for (headless; the windowed runner
//                 replaces it with one that resizes the real window).

#include <vector>

#include "app/console.h"
#include "engine/ui/pixel_rect.h"

namespace engine {
class Engine;
}

namespace app {

struct UiElement {
    std::string name;        // console name: NAME, or NAME#k where the name repeats
    engine::PixelRect rect;  // window px
    const char* kind = "";   // "button", "input", "control", "ad", "adControl"
    int group = -1;          // elements of one ad share a group (>= 0); -1 for the game's
};

struct UiSurvey {
    engine::Vec2 windowSize;          // window px
    std::vector<UiElement> elements;  // back to front
    // Index pairs into `elements` whose rects share area. A shown ad covers what lies
    // under it, so an element beneath a banner counts; an ad's own controls drawn on its
    // creative do not.
    std::vector<std::pair<std::size_t, std::size_t>> overlaps;
    std::vector<std::size_t> outside;  // elements not wholly inside the window
};

// What the player sees to touch now, on the window the UI lays out for.
UiSurvey SurveyUi(engine::Engine& engine);

// The window sizes `window` takes, px on each axis.
inline constexpr int kMinWindowPixels = 64;
inline constexpr int kMaxWindowPixels = 8192;

void RegisterUiCommands(Console& console, engine::Engine& engine);

}  // namespace app
