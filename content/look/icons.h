#pragma once
// Small pictures of the menus, made in code like the catalogue's art: white shapes on a
// clear background, so an Image's colour tints them.

#include "engine/render/texture.h"

namespace content::look {

// Sprite name of the padlock picture (registered with the sprite library by the scenes
// that show it).
inline constexpr const char* kPadlockSprite = "Padlock";

// A padlock, 64 x 64 px: a round shackle over a body with a keyhole cut out. Edges are
// smoothed over about one pixel, so it stays clean drawn at 30-50 design px.
engine::TextureRef Padlock();

}  // namespace content::look
