// The level editor as a player uses it, in the real window (SDL's off-screen driver, real
// SDL events on SDL's queue): the garage's button opens it, clicks on the lot place
// obstacles, drags move them and the bay, the wheel turns them, Check proves the layout
// with every car, the name is typed and Save stores it, and the level then plays from the
// grid's "My levels" page. Test drive drives the draft and comes back to it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../e2e/game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

void SleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class WindowPlayEditor : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<GameProcess> game;

    void Start(int w, int h) {
        GameProcess::Launch launch;
        launch.headless = false;
        launch.environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
        game = std::make_unique<GameProcess>(
            dir.path() / "data", std::vector<std::string>{"--no-ad-fill", "--seed", "5"}, launch);
        ASSERT_TRUE(WaitFor([&] { return Scene() == "Garage"; }, 20.0));
        ASSERT_EQ(Send("window " + std::to_string(w) + " " + std::to_string(h))["size"],
                  json::array({w, h}));
        Send("wait 0.5");
    }
    void TearDown() override {
        if (game) {
            EXPECT_EQ(game->Send("quit")["ok"], true);
            game->CloseAndWait();
        }
    }

    json Send(const std::string& line) { return game->Send(line); }
    std::string Scene() {
        const json s = Send("scene");
        return s["loading"] == false ? s["name"].get<std::string>() : std::string("loading");
    }
    template <class P>
    bool WaitFor(P pred, double limit) {
        for (double t = 0; t < limit; t += 0.05) {
            if (pred())
                return true;
            SleepFor(0.05);
        }
        return pred();
    }
    std::pair<int, int> CentreOf(const std::string& name) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const json ui = Send("ui");  // kept: the loop reads into it
            for (const json& e : ui["elements"]) {
                // "OnHome" also finds the one shown of several ("OnHome#0").
                const std::string n = e["name"];
                if (n == name || n.rfind(name + "#", 0) == 0) {
                    const std::vector<double> r = e["rect"].get<std::vector<double>>();
                    return {int(r[0] + r[2] / 2), int(r[1] + r[3] / 2)};
                }
            }
            SleepFor(0.1);
        }
        ADD_FAILURE() << name << " is not on screen: " << Send("ui").dump();
        return {-100, -100};
    }
    // Where the lot's ground point (x, z) is drawn, window px.
    std::pair<int, int> Ground(float x, float z) {
        const json s = Send("sight " + std::to_string(x) + " 0 " + std::to_string(z));
        EXPECT_EQ(s["inView"], true) << s.dump();
        return {int(std::lround(s["screenPoint"][0].get<double>())),
                int(std::lround(s["screenPoint"][1].get<double>()))};
    }
    void MouseAt(const char* what, std::pair<int, int> at) {
        Send(std::string("event mouse ") + what + " " + std::to_string(at.first) + " " +
             std::to_string(at.second));
    }
    void Click(std::pair<int, int> at) {
        MouseAt("move", at);
        MouseAt("down", at);
        Send("frames 2");
        MouseAt("up", at);
        Send("frames 2");
    }
    void ClickOn(const std::string& name) { Click(CentreOf(name)); }
    void Drag(std::pair<int, int> from, std::pair<int, int> to) {
        MouseAt("move", from);
        MouseAt("down", from);
        Send("frames 2");
        for (int step = 1; step <= 4; ++step) {
            MouseAt("move", {from.first + (to.first - from.first) * step / 4,
                             from.second + (to.second - from.second) * step / 4});
            Send("frames 1");
        }
        MouseAt("up", to);
        Send("frames 2");
    }
    json Draft() { return Send("editor show")["draft"]; }

    void OpenEditor() {
        ClickOn("OpenEditor");
        ASSERT_TRUE(WaitFor([&] { return Scene() == "Editor"; }, 15.0));
        Send("frames 3");
    }
};

}  // namespace

// Placing by mouse at an upright phone's shape and a desktop window: the click lands where
// the lot is drawn, whatever the window, because it goes through the camera's ray.
TEST_F(WindowPlayEditor, ClicksPlaceDragsMoveAndTheWheelTurnsAtEveryWindowShape) {
    Start(1080, 2400);
    OpenEditor();
    ClickOn("PickKind4");  // cone
    Click(Ground(-3.0f, 10.0f));
    json d = Draft();
    ASSERT_EQ(d["obstacles"].size(), 1u) << d.dump();
    EXPECT_EQ(d["obstacles"][0]["kind"], "cone");
    EXPECT_NEAR(d["obstacles"][0]["x"].get<double>(), -3.0, 1e-3) << "on the grid";
    EXPECT_NEAR(d["obstacles"][0]["z"].get<double>(), 10.0, 1e-3);

    ASSERT_EQ(Send("window 1280 720")["size"], json::array({1280, 720}));
    Send("frames 3");
    ClickOn("PickKind0");        // box
    Click(Ground(4.2f, 14.1f));  // snaps to the half-metre grid
    d = Draft();
    ASSERT_EQ(d["obstacles"].size(), 2u) << d.dump();
    EXPECT_NEAR(d["obstacles"][1]["x"].get<double>(), 4.0, 1e-3);
    EXPECT_NEAR(d["obstacles"][1]["z"].get<double>(), 14.0, 1e-3);
    // The new box is picked: the wheel turns it, a drag moves it.
    Send("event mouse wheel -2");
    Send("frames 2");
    EXPECT_NEAR(Draft()["obstacles"][1]["yaw"].get<double>(), 30.0, 1e-3);
    Drag(Ground(4.0f, 14.0f), Ground(6.0f, 12.0f));
    d = Draft();
    EXPECT_NEAR(d["obstacles"][1]["x"].get<double>(), 6.0, 1e-3) << d.dump();
    EXPECT_NEAR(d["obstacles"][1]["z"].get<double>(), 12.0, 1e-3);
    EXPECT_NEAR(d["obstacles"][0]["x"].get<double>(), -3.0, 1e-3) << "the cone stays";
    // Delete takes the picked one only.
    ClickOn("DeleteSelection");
    d = Draft();
    ASSERT_EQ(d["obstacles"].size(), 1u) << d.dump();
    EXPECT_EQ(d["obstacles"][0]["kind"], "cone");
    // A click on a button is the button's: the cone tool does not place under it.
    ClickOn("PickKind4");
    ClickOn("OnNew");
    EXPECT_EQ(Draft()["obstacles"].size(), 0u);
}

// The whole way a player makes a level: from the garage's button, a few cones, a box, the
// bay and the start placed by clicks and drags; Check drives it with every car while the
// window keeps drawing; the name typed into the field; Save; then the level is on the
// grid's "My levels" page and plays from there.
TEST_F(WindowPlayEditor, ALevelMadeByMouseIsCheckedSavedAndPlaysFromMyLevels) {
    Start(1280, 720);
    OpenEditor();
    EXPECT_FALSE(Send("inspect OnSave")["interactable"].get<bool>()) << "no check yet";

    ClickOn("PickKind4");  // cones either side of the way in
    Click(Ground(-3.5f, 9.0f));
    Click(Ground(3.5f, 9.0f));
    ClickOn("PickKind0");  // a box beside the bay
    Click(Ground(-6.0f, 22.0f));
    // The bay moved over by a drag, the start by its tool.
    const json before = Draft();
    const float bayX = before["bay"]["x"], bayZ = before["bay"]["z"];
    Drag(Ground(bayX, bayZ), Ground(bayX + 2.0f, bayZ));
    ClickOn("PickSpawn");
    Click(Ground(0.0f, -3.0f));  // off the spawn's own space (a press there picks it)
    json d = Draft();
    ASSERT_EQ(d["obstacles"].size(), 3u) << d.dump();
    EXPECT_NEAR(d["bay"]["x"].get<double>(), bayX + 2.0, 1e-3) << d.dump();
    EXPECT_NEAR(d["spawn"]["z"].get<double>(), -3.0, 1e-3) << d.dump();

    // Check: the progress shows and the window goes on answering while every car drives.
    ClickOn("OnCheck");
    Send("frames 2");
    EXPECT_TRUE(Send("inspect CheckProgress")["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(Send("inspect OnSave")["interactable"].get<bool>()) << "not while checking";
    ASSERT_TRUE(WaitFor(
        [&] { return !Send("inspect CheckProgress")["activeInHierarchy"].get<bool>(); }, 120.0));
    EXPECT_EQ(Send("inspect StatusText")["text"], "Every car parked: type a name and Save");
    EXPECT_TRUE(Send("inspect OnSave")["interactable"].get<bool>());

    // The name, typed as a keyboard types it, then Save.
    ClickOn("LevelName");
    Send("event text Cones-1");
    Send("frames 2");
    Send("event key Return down");
    Send("frames 2");
    Send("event key Return up");
    EXPECT_EQ(Send("inspect LevelNameText")["text"], "Cones-1");
    ClickOn("OnSave");
    EXPECT_EQ(Send("inspect StatusText")["text"],
              "Saved \"Cones-1\": play it from My levels in the level grid");

    // Back in the garage: the grid's "My levels" page has it, and it plays.
    ClickOn("OnBack");
    ASSERT_TRUE(WaitFor([&] { return Scene() == "Garage"; }, 15.0));
    Send("wait 0.5");
    ClickOn("OnPlay");
    Send("wait 0.3");
    ASSERT_TRUE(spoton_test::TurnGridToLevel(*game, 0));
    int tab = -1;
    for (int page = 0; page < 8 && tab < 0; ++page)
        if (Send("inspect ShowLevelPage" + std::to_string(page) + "/Caption")["text"] ==
            "My levels")
            tab = page;
    ASSERT_GE(tab, 0) << "a My levels tab";
    ClickOn("ShowLevelPage" + std::to_string(tab));
    ClickOn("OwnLevelButton0");
    ASSERT_TRUE(WaitFor([&] { return Scene() == "GamePlay"; }, 15.0));
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["engineRunning"] == true; }, 5.0));
    const json level = Send("level");
    EXPECT_EQ(level["index"], 60) << "the first level after the built-in ones: " << level.dump();
    EXPECT_EQ(level["title"], "Cones-1") << "the name typed is its title";
}

// Test drive plays the draft as it stands, and the pause panel's Garage comes back to the
// editor with the draft untouched.
TEST_F(WindowPlayEditor, TestDriveDrivesTheDraftAndComesBackToIt) {
    Start(1280, 720);
    Send("store set SelectedLevel 4");
    OpenEditor();
    ClickOn("PickKind3");  // a pillar
    Click(Ground(5.0f, 12.0f));
    const json draft = Draft();
    ClickOn("OnTestDrive");
    ASSERT_TRUE(WaitFor([&] { return Scene() == "GamePlay"; }, 15.0));
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["engineRunning"] == true; }, 5.0));
    EXPECT_GE(Send("level")["index"].get<int>(), 60) << "the draft, after the built-in levels";
    ClickOn("OnPause");
    ClickOn("OnHome");
    ASSERT_TRUE(WaitFor([&] { return Scene() == "Editor"; }, 15.0));
    EXPECT_EQ(Draft()["obstacles"], draft["obstacles"]) << "the draft as it was";
    EXPECT_EQ(Send("store get SelectedLevel")["value"], 4) << "the player's own choice back";
}
