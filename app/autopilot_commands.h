#pragma once
// Console commands of the autopilot (game/autopilot/autopilot.h), for QA scripts and the
// level checks: `autopilot on [SEED]` hands the driving scene's vehicle to it, `autopilot
// off` takes it back, `autopilot` tells what it is doing.

namespace engine {
class Engine;
}

namespace app {
class Console;
void RegisterAutopilotCommands(Console& console, engine::Engine& engine);
}  // namespace app
