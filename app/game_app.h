#pragma once
// One running game: the engine with its services (progress store, device), the scene
// list from content/, and the console that automation talks to. Shared by the windowed
// game and the headless runner, so both play the very same game.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/console.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"
#include "engine/device/device_platform.h"

namespace app {

struct GameOptions {
    bool headless = false;          // no window, GL context or audio device
    std::filesystem::path dataDir;  // where the progress store lives; empty: default
    uint64_t seed = 1;              // seeds every random draw of the game
    bool offline = false;           // the device starts with no network
    bool noAdFill = false;          // the ad stand-ins start with nothing to serve
};

// $XDG_DATA_HOME/spoton, else ~/.local/share/spoton, else ./spoton-data.
std::filesystem::path DefaultDataDir();

class GameApp {
  public:
    // `advanceFrame` runs one frame (the runner decides what a frame is). `audio`: the
    // sound backend (null: the silent one, which records what played). `platform`: what
    // the device services do (null: only recorded, for the console's `device`).
    GameApp(const GameOptions& options, Console::FrameDriver advanceFrame,
            std::unique_ptr<engine::AudioBackend> audio = nullptr,
            std::unique_ptr<engine::DevicePlatform> platform = nullptr);
    ~GameApp();

    engine::Engine& engine() { return *engine_; }
    Console& console() { return *console_; }
    const GameOptions& options() const { return options_; }

    // Loads the splash scene (build index 0), as a player's launch does.
    void Launch();

  private:
    GameOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Console> console_;
};

}  // namespace app
