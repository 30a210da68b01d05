// The built-in demo (what ./scripts/play runs where there is no display) plays clean:
// every one of its commands is answered ok.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

TEST(Demo, EveryCommandOfTheDemoScriptIsAnsweredOk) {
    std::ifstream script(SPOTON_DEMO_SCRIPT);
    ASSERT_TRUE(script) << SPOTON_DEMO_SCRIPT;
    TempDir dir;
    GameProcess game(dir.path());
    // The demo's pictures go to this test's own folder.
    const std::string shots = "/tmp/spoton-demo-";
    const std::string here = (dir.path() / "demo-").string();
    std::string line;
    int commands = 0;
    while (std::getline(script, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "quit")
            break;
        if (auto at = line.find(shots); at != std::string::npos)
            line.replace(at, shots.size(), here);
        const json answer = game.Send(line);
        ++commands;
        EXPECT_EQ(answer["ok"], true) << line << " -> " << answer.dump();
    }
    EXPECT_GT(commands, 20) << "the demo was read";
    EXPECT_EQ(game.Send("scene")["name"], "GamePlay");
    EXPECT_EQ(game.Send("inspect LevelFailed")["active"], true) << "the demo ends on a touch";
}
