#pragma once
// The driving scene's on-screen controls ("ControllerPanel"): the player's driver (the
// keys from the data, the controls of each scheme), one panel per control scheme
// (buttons, wheel, tilt, joystick, each with its pedals), the gear buttons and the gear
// indicator.

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {
class GameManager;
}

namespace content {
engine::GameObject& BuildOnScreenControls(engine::Scene& scene, game::GameManager& manager);
}  // namespace content
