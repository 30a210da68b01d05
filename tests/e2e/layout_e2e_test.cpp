// The screen's layout through the console: `window` sets the shape the UI lays out for,
// `ui` reports what the player can touch and where, and no two of those overlap or sit
// under a shown ad at any window shape, on every screen of the game.
#include <gtest/gtest.h>

#include <string>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

const json* FindElement(const json& ui, const std::string& name) {
    for (const json& e : ui["elements"])
        if (e["name"] == name)
            return &e;
    return nullptr;
}

}  // namespace

TEST(UiCommand, ReportsElementsInWindowPixelsAndFollowsTheWindow) {
    TempDir dir;
    GameProcess game(dir.path());
    EXPECT_EQ(game.Send("window")["size"], json::array({1920, 1080})) << "headless default";
    for (const char* bad : {"window 0 600", "window 800", "window 800 x", "window -5 600",
                            "window 100000 600", "window 800 600 1"})
        EXPECT_FALSE(game.Send(bad)["ok"]) << bad;
    EXPECT_EQ(game.Send("window")["size"], json::array({1920, 1080}))
        << "a refused size changes nothing";
    game.Send("wait 3.5");

    json ui = game.Send("ui");
    ASSERT_TRUE(ui["ok"]);
    const json* play = FindElement(ui, "Play");
    ASSERT_NE(play, nullptr) << ui.dump();
    EXPECT_EQ((*play)["kind"], "button");
    // 420x130 design px, 50 px above the bottom centre of the 1920x1080 design screen.
    EXPECT_EQ((*play)["rect"], json::array({750, 900, 420, 130}));
    const json* banner = FindElement(ui, "Banner");
    ASSERT_NE(banner, nullptr) << "the garage's banner is shown";
    EXPECT_EQ((*banner)["kind"], "ad");

    EXPECT_EQ(game.Send("window 1280 720")["size"], json::array({1280, 720}));
    ui = game.Send("ui");
    EXPECT_EQ(ui["size"], json::array({1280, 720}));
    play = FindElement(ui, "Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ((*play)["rect"], json::array({500, 600, 280, 86.7}));

    // Hidden under the level grid's full-screen panel: the showroom's buttons are gone.
    game.Send("click OnPlay");
    ui = game.Send("ui");
    EXPECT_EQ(FindElement(ui, "Play"), nullptr);
    EXPECT_NE(FindElement(ui, "LevelButton0"), nullptr);

    // A full-screen ad covers everything: only the ad and its close control are there.
    game.Send("click LevelButton0");
    ui = game.Send("ui");
    ASSERT_EQ(ui["elements"].size(), 2u) << ui.dump();
    EXPECT_EQ(ui["elements"][0]["name"], "Interstitial");
    EXPECT_EQ(ui["elements"][0]["rect"], json::array({0, 0, 1280, 720}));
    EXPECT_EQ(ui["elements"][1]["name"], "AdClose");
    EXPECT_EQ(ui["overlaps"], json::array()) << "an ad's own controls are part of it";
}
