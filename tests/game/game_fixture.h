#pragma once
// An engine with an in-memory progress store and a recording device, the scene list of
// the game, and helpers to step it: the fixture every game test starts from.

#include <gtest/gtest.h>

#include <string>

#include "content/data/level_data.h"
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

// The index of the level titled `title` (levels are found by what they are, not where).
inline int LevelTitled(const std::string& title) {
    const auto& levels = content::LoadAllLevels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].title == title)
            return int(i);
    ADD_FAILURE() << "no level titled " << title;
    return 0;
}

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
    // Enters the driving scene on level `level` (0 is level 1) with vehicle `vehicle`, the
    // store seeded as on a first run.
    void EnterLevel(int level, int vehicle = 0) {
        store().RunFirstRunSeeding(nullptr);
        store().SetInt("SelectedLevel", level);
        store().SetInt("SelectedCar", vehicle);
        Enter("GamePlay");
    }

    engine::Engine engine{/*seed=*/42};
};

}  // namespace spoton_test
