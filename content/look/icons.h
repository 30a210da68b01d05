#pragma once
// Small pictures of the menus and the on-screen controls, made in code like the
// catalogue's art. The padlock is a white shape on a clear background, so an Image's
// colour tints it; the steering wheel has its own colours.

#include <string>

#include "engine/render/texture.h"

namespace content::look {

// Sprite name of the padlock picture (registered with the sprite library by the scenes
// that show it).
inline constexpr const char* kPadlockSprite = "Padlock";

// A padlock, 64 x 64 px: a round shackle over a body with a keyhole cut out. Edges are
// smoothed over about one pixel, so it stays clean drawn at 30-50 design px.
engine::TextureRef Padlock();

// Sprite name of the steering wheel picture.
inline constexpr const char* kSteeringWheelSprite = "SteeringWheel";

// The on-screen steering wheel seen from the driver's seat: a rim, three spokes, a hub
// and a yellow mark at the top of the rim that shows how far it is turned. Transparent
// outside the rim, edges smoothed. Made once, 256 x 256 px.
engine::TextureRef SteeringWheelPicture();

// Sprite names of the bay arrow, one picture per direction: "BayArrow0" points right,
// each next one 360 / kBayArrowCount degrees further clockwise on the screen.
inline constexpr int kBayArrowCount = 16;
std::string BayArrowSprite(int direction);

// The marker at the screen's edge that points to an off-screen bay, 128 x 128 px: a dark
// disc with a yellow ring (room for a label) and a yellow arrowhead outside the ring,
// pointing `direction` (see above). Clear outside; edges smoothed.
engine::TextureRef BayArrowPicture(int direction);

}  // namespace content::look
