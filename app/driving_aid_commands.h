#pragma once
// Console commands of the driving aids: the driving views (`camera`) and, once a car is
// driven, its parking sensors (`sensors`).

namespace engine {
class Engine;
}

namespace app {
class Console;
void RegisterDrivingAidCommands(Console& console, engine::Engine& engine);
}  // namespace app
