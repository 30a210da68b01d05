#pragma once
// Console commands served by the game's modules: the player vehicle, driving input and
// keys, and the audio sources.

namespace engine {
class Engine;
}

namespace app {
class Console;
void RegisterGameCommands(Console& console, engine::Engine& engine);
}  // namespace app
