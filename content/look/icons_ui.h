#pragma once
// The buttons' icons, drawn in code: white shapes on a clear background, so an Image's
// colour tints them, 96 x 96 px with edges smoothed by 4 x 4 samples a pixel. The coin
// has its own colours.

#include <functional>
#include <string>

#include "engine/render/texture.h"

namespace engine {
class Engine;
}

namespace content::look {

enum class UiIcon {
    Pause,      // two upright bars
    NextTrack,  // two triangles to the right and a bar
    PrevTrack,  // the same, to the left
    Music,      // two beamed notes
    MusicOff,   // the notes, struck through
    Sound,      // a loudspeaker and two waves
    SoundOff,   // the loudspeaker, struck through
    Back,       // an arrow to the left
    ChevronLeft,
    ChevronRight,
    Settings,  // a cog
    Camera,    // a camera seen from the front
    Coin,      // a gold coin (in colour)
    Play,      // a triangle to the right
    Retry,     // a round arrow
    Home,      // a house
    Edit,      // a pencil over a grid: the level editor
    Rotate,    // a round arrow turning clockwise
    Trash,     // a bin with a lid
    Tick,      // a check mark
    Plus,      // a cross of two bars
    Save,      // a floppy disk
};
inline constexpr int kUiIconCount = int(UiIcon::Save) + 1;

// Sprite name of an icon ("Icon" + its name).
std::string UiIconSprite(UiIcon icon);
// Makes the icon's picture (each call makes a new one).
engine::TextureRef UiIconPicture(UiIcon icon);
// Registers every icon with the engine's sprite library, once (later calls find them):
// copies of pictures painted once for the whole process.
void RegisterUiIcons(engine::Engine& engine);
// Paints the pictures RegisterUiIcons copies now, if not yet (a tool that forks its
// workers does it first, so that they inherit them).
void PaintUiIcons();

// A picture of the icons' size painted by `at` (x and y from -1 to 1 across it, y down; a
// clear colour outside the shape), each pixel the alpha-weighted mean of 4 x 4 samples so
// edges fade rather than darken. The icons and the stars are drawn with it.
engine::TextureRef PaintIconPicture(std::string name,
                                    const std::function<engine::Color(float x, float y)>& at);

}  // namespace content::look
