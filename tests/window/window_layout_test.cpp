// The layout in the real window: `window W H` resizes SDL's off-screen window, the UI lays
// out for the new shape, a real click lands on the button drawn there, and a screenshot
// has the window's size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "../e2e/game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

// Width and height from a PNG's header (IHDR), or (0, 0).
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return {0, 0};
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
               uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]);
    };
    return {be32(16), be32(20)};
}

const json* Element(const json& ui, const std::string& name) {
    for (const json& e : ui["elements"])
        if (e["name"] == name)
            return &e;
    return nullptr;
}

}  // namespace

TEST(WindowLayout, AResizedWindowLaysOutForItsShapeAndTakesClicksWhereItDraws) {
    TempDir dir;
    GameProcess::Launch launch;
    launch.headless = false;
    launch.environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    // No ads: nothing covers the garage while the test clicks.
    GameProcess game(dir.path() / "data", {"--no-ad-fill", "--seed", "3"}, launch);
    bool garage = false;
    for (int i = 0; i < 100 && !garage; ++i) {
        garage = game.Send("scene")["name"] == "Garage";
        if (!garage)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(garage);

    // An upright phone's shape.
    EXPECT_EQ(game.Send("window 1080 2400")["size"], json::array({1080, 2400}));
    EXPECT_EQ(game.Send("event window")["drawable"], json::array({1080, 2400}));
    json ui = game.Send("ui");
    EXPECT_EQ(ui["size"], json::array({1080, 2400}));
    EXPECT_EQ(ui["overlaps"], json::array()) << ui.dump();
    EXPECT_EQ(ui["outside"], json::array()) << ui.dump();
    const json* play = Element(ui, "Play");
    ASSERT_NE(play, nullptr) << ui.dump();
    const double x = (*play)["rect"][0], y = (*play)["rect"][1];
    const double w = (*play)["rect"][2], h = (*play)["rect"][3];
    EXPECT_NEAR(x + w / 2, 540.0, 1.0) << "centred";
    EXPECT_NEAR(y + h, 2350.0, 1.0) << "50 px above the bottom edge";

    // A real click at the middle of the drawn button opens the level grid.
    const std::string at = std::to_string(int(x + w / 2)) + " " + std::to_string(int(y + h / 2));
    ASSERT_TRUE(game.Send("event mouse move " + at)["ok"]);
    ASSERT_TRUE(game.Send("event mouse down " + at)["ok"]);
    ASSERT_TRUE(game.Send("event mouse up " + at)["ok"]);
    bool grid = false;
    for (int i = 0; i < 50 && !grid; ++i) {
        game.Send("frames 1");
        grid = game.Send("inspect LevelSelect")["activeInHierarchy"] == true;
    }
    EXPECT_TRUE(grid) << "the click landed on Play";

    const std::string shot = (dir.path() / "upright.png").string();
    ASSERT_TRUE(game.Send("screenshot " + shot)["ok"]);
    EXPECT_EQ(PngSize(shot), (std::pair<uint32_t, uint32_t>(1080, 2400)));

    // Back to a desktop window: the same layout as ever.
    EXPECT_EQ(game.Send("window 1280 720")["size"], json::array({1280, 720}));
    ui = game.Send("ui");
    EXPECT_EQ(ui["size"], json::array({1280, 720}));
    EXPECT_EQ(ui["overlaps"], json::array()) << ui.dump();
    EXPECT_NE(Element(ui, "LevelButton0"), nullptr) << "the grid is still up";
    EXPECT_EQ(game.Send("quit")["ok"], true);
}
