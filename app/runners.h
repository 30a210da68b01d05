#pragma once
// The two ways to run the game: headless (frames advance only when a console command
// asks) and windowed (SDL2 window, OpenGL 3.3 core, real-time frames).

#include <filesystem>
#include <optional>

#include "app/game_app.h"

namespace app {

struct RunOptions {
    GameOptions game;
    std::optional<std::filesystem::path> script;  // commands from this file, else stdin
    bool consoleOnStdin = false;                  // windowed: also read commands from stdin
};

// Returns the process exit code.
int RunHeadless(const RunOptions& options);
int RunWindowed(const RunOptions& options);

}  // namespace app
