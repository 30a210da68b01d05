#pragma once
// The engine modules every scene of the game expects, installed in frame order: input,
// physics, the named axes and pointer drags, tweens, audio, and the two ad SDK stand-ins with the
// game's two video placements. The caller provides the progress store and the device first (they
// differ between the game, its tests and its tools).

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {
class Engine;
}

namespace content {

struct ModuleOptions {
    std::unique_ptr<engine::AudioBackend> audio;  // null: the silent backend
    bool adFill = true;                           // what the ad stand-ins can serve
};

void InstallGameModules(engine::Engine& engine, ModuleOptions options = {});

}  // namespace content
