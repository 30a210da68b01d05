#pragma once
// The stars of a won level, drawn in code like the buttons' icons (icons_ui.h): 96 x 96 px,
// edges smoothed by 4 x 4 samples a pixel, in their own colours so they read on every face
// they sit on (a dark card, an open level's green, the current level's yellow):
//   earned: a gold star with a dark amber rim and a lighter upper left;
//   missed: the same star's outline, light, round a dark see-through middle.

#include "engine/render/texture.h"

namespace engine {
class Engine;
}

namespace content::look {

// Sprite names of the two pictures.
inline constexpr const char* kStarEarnedSprite = "IconStar";
inline constexpr const char* kStarMissedSprite = "IconStarMissed";

// Makes the picture of an earned (`earned`) or a missed star (each call makes a new one).
engine::TextureRef StarPicture(bool earned);
// Registers both pictures with the engine's sprite library, once (later calls find them).
void RegisterStarIcons(engine::Engine& engine);

}  // namespace content::look
