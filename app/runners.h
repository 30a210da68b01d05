#pragma once
// The two ways to run the game: headless (frames advance only when a console command
// asks) and windowed (SDL2 window, OpenGL 3.3 core, real-time frames).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_app.h"

namespace app {

struct RunOptions {
    GameOptions game;
    std::optional<std::filesystem::path> script;  // commands from this file, else stdin
    bool consoleOnStdin = false;                  // windowed: also read commands from stdin
};

// Screenshots of headless runs. Nothing touches the GPU until the first one: it opens a
// hidden window with a GL context (SDL's off-screen video driver needs no display), makes
// the renderer and draws the game's current frame into it. When no context can be had,
// every screenshot answers "not available: ...". Keep it alive longer than the game.
class HeadlessScreenshots {
  public:
    HeadlessScreenshots();
    ~HeadlessScreenshots();
    // Draws `game`'s current frame into the PNG at `path`. An error text, or nothing.
    std::optional<std::string> Take(GameApp& game, const std::string& path);
    // Draws `game`'s current frame into the hidden window (as a windowed frame does,
    // nothing saved): for measuring the drawing. An error text, or nothing.
    std::optional<std::string> Draw(GameApp& game);

  private:
    std::optional<std::string> EnsureWindow(GameApp& game);
    struct State;
    std::unique_ptr<State> state_;
};

// Returns the process exit code.
int RunHeadless(const RunOptions& options);
int RunWindowed(const RunOptions& options);

}  // namespace app
