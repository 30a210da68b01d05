// The console's `autopilot on` through the game binary, level by level: loaded, switched
// on and left for a minute, every level ends in the level-complete panel and never in the
// level-failed one.
#include <gtest/gtest.h>

#include <string>

#include "content/data/level_data.h"
#include "tests/e2e/game_process.h"

using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

class AutopilotConsole : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(AutopilotConsole, LevelEndsInTheCompletePanel) {
    const int level = GetParam();
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "3"});
    game.Send("wait 3.2");  // splash, then the garage seeds the store
    ASSERT_EQ(game.Send("store set SelectedLevel " + std::to_string(level))["ok"], true);
    ASSERT_EQ(game.Send("load GamePlay")["name"], "GamePlay");
    ASSERT_EQ(game.Send("autopilot on")["enabled"], true);
    game.Send("wait 110");  // the longest levels take some 85 s to the finish, then the 10 s win
    EXPECT_EQ(game.Send("inspect LevelCompleted")["active"], true) << game.Send("autopilot").dump();
    EXPECT_EQ(game.Send("inspect LevelFailed")["active"], false);
    EXPECT_EQ(game.Send("autopilot")["phase"], "done");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotConsole,
                         ::testing::Range(0, int(content::LoadAllLevels().size())),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });
