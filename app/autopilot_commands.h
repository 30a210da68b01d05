#pragma once
// Console commands of the autopilot (game/autopilot/autopilot.h), for QA scripts and the
// level checks: `autopilot on [SEED]` hands the driving scene's vehicle to it, `autopilot
// off` takes it back, `autopilot` tells what it is doing. `planInBackground`: the
// autopilot plans on a worker thread while the frames go on (the window), or within the
// physics step (headless runs, which then drive alike every time).

namespace engine {
class Engine;
}

namespace app {
class Console;
void RegisterAutopilotCommands(Console& console, engine::Engine& engine, bool planInBackground);
}  // namespace app
