#pragma once
// Pictures of the on-screen driving controls, made in code like the rest of the art.

#include "engine/render/texture.h"

namespace content::look {

// Sprite name of the steering wheel picture.
inline constexpr const char* kSteeringWheelSprite = "SteeringWheel";

// The on-screen steering wheel seen from the driver's seat: a rim, three spokes, a hub
// and a yellow mark at the top of the rim that shows how far it is turned. Transparent
// outside the rim, edges smoothed. Made once, 256 x 256 px.
engine::TextureRef SteeringWheelPicture();

}  // namespace content::look
