// The driving scene when the game's data failed to load (a level or vehicle file that did
// not pass its checks leaves the lists empty): it refuses to start with a clear log line
// and a message in place of the level number, and nothing indexes the empty lists.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "content/scenes/gameplay_scene.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"

using game::GameManager;

namespace {

class MissingData : public spoton_test::GameFixture {
  protected:
    // The real driving scene, with the lists emptied right after they were made, as a data
    // error leaves them.
    void EnterWithout(bool levels, bool vehicles) {
        engine::SceneDefinition def = content::GamePlayScene();
        def.name = "GamePlayWithoutData" + std::to_string(++made_);
        def.buildSteps.insert(def.buildSteps.begin() + 2, [levels, vehicles](engine::Scene& s) {
            auto* gm = s.Find("GameManager")->GetComponent<GameManager>();
            if (levels)
                gm->Levels.clear();
            if (vehicles)
                gm->Vehicles.clear();
        });
        engine.scenes().Register(std::move(def));
        store().RunFirstRunSeeding([this](int c) { store().SetInt("Controls", c); });
        engine::Log::TakeLines();
        Enter(def_name());
    }
    std::string def_name() const { return "GamePlayWithoutData" + std::to_string(made_); }
    int made_ = 0;
};

TEST_F(MissingData, TheDrivingSceneRefusesToStartAndSaysWhy) {
    const struct {
        bool levels, vehicles;
        const char* named;
    } cases[] = {{true, false, "no level"}, {false, true, "no vehicle"}, {true, true, "no level"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        EnterWithout(c.levels, c.vehicles);
        ASSERT_TRUE(GameManager::Instance(engine));
        GameManager& gm = *GameManager::Instance(engine);
        EXPECT_FALSE(gm.SpawnedLevel);
        EXPECT_FALSE(gm.SpawnedVehicle);
        ASSERT_TRUE(gm.LevelText);
        EXPECT_EQ(gm.LevelText->text, "Level data failed to load");
        bool logged = false;
        for (const std::string& line : engine::Log::TakeLines())
            logged = logged || (line.find("driving scene cannot start") != std::string::npos &&
                                line.find(c.named) != std::string::npos);
        EXPECT_TRUE(logged);
        // The level's commands still find nothing to index.
        gm.Restart();
        gm.OnNext();
        Run(0.5);
    }
}

}  // namespace
