#pragma once
// An engine with an in-memory progress store and a recording device, the scene list of
// the game, and helpers to step it: the fixture every game test starts from.

#include <gtest/gtest.h>

#include "content/scenes/scene_registry.h"
#include "content/setup/game_modules.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/progress/progress_store.h"

namespace spoton_test {

class GameFixture : public ::testing::Test {
  protected:
    GameFixture() {
        engine::Log::SetEchoToStderr(false);
        engine::Log::TakeLines();
        engine.Provide<engine::Prefs>(engine::Prefs::OpenInMemory());
        engine.Provide<engine::Device>(
            std::make_unique<engine::Device>(std::make_unique<engine::RecordingPlatform>()));
        content::InstallGameModules(engine);
        content::RegisterScenes(engine.scenes());
    }
    ~GameFixture() override { engine::Log::SetEchoToStderr(true); }

    game::ProgressStore store() { return game::ProgressStore(engine.Get<engine::Prefs>()); }
    void Run(double seconds) { engine.RunFor(seconds); }
    // Runs frames until the active scene is `name` (at most `seconds`).
    bool RunUntilScene(std::string_view name, double seconds = 10.0) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (engine.scenes().active().name() == name)
                return true;
            engine.Tick();
        }
        return engine.scenes().active().name() == name;
    }

    // Loads a scene and runs its first frame (its start-up).
    void Enter(std::string_view scene) {
        engine.scenes().LoadNow(engine.scenes().BuildIndexOf(scene));
        engine.Tick();
    }

    engine::Engine engine{/*seed=*/42};
};

}  // namespace spoton_test
