#pragma once
// Console command of the player's control settings (game/driving/control_settings.h):
// `controls` answers every setting as stored (percent, tenths of a degree, 0/1);
// `controls NAME VALUE` sets one as the settings panel would (held to its range, taking
// effect at once; a switch also takes on / off) and answers them all.

namespace engine {
class Engine;
}

namespace app {
class Console;
void RegisterControlCommands(Console& console, engine::Engine& engine);
}  // namespace app
