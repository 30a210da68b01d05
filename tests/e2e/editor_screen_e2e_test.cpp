// The level editor's screen over its model, through the console: the screen's Check runs
// the model's check while the frames go on, names the car that failed and rings the
// obstacle in its way; Save opens only after a passing check of the layout as it stands.
#include <gtest/gtest.h>

#include <string>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

class EditorScreenE2E : public ::testing::Test {
  protected:
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "8", "--no-ad-fill"}};

    json Send(const std::string& line) { return game.Send(line); }
    bool Shown(const std::string& name) {
        return Send("inspect " + name)["activeInHierarchy"] == true;
    }
    // Runs the screen's check to its end (the game's frames go on meanwhile).
    void CheckByButton() {
        ASSERT_TRUE(Send("click OnCheck")["ok"]);
        Send("frames 2");
        EXPECT_TRUE(Shown("CheckProgress")) << "the progress shows while the cars drive";
        EXPECT_FALSE(Send("inspect OnSave")["interactable"].get<bool>());
        for (int i = 0; i < 600 && Shown("CheckProgress"); ++i)
            Send("wait 0.5");
        ASSERT_FALSE(Shown("CheckProgress")) << "the check ends";
    }
    void SetUp() override {
        Send("wait 3.5");
        ASSERT_TRUE(Send("click OpenEditor")["ok"]);
        for (int i = 0; i < 20 && Send("scene")["name"] != "Editor"; ++i)
            Send("wait 0.5");
        ASSERT_EQ(Send("scene")["name"], "Editor");
        Send("wait 0.5");
    }
};

}  // namespace

TEST_F(EditorScreenE2E, AFailedCheckNamesTheCarAndRingsTheObstacleInItsWay) {
    // A wall across the whole lot between the start and the bay.
    const json placed = Send("editor place wall 0 11 90 0.3 1.2 19.2");
    ASSERT_TRUE(placed["ok"]) << placed.dump();
    EXPECT_FALSE(Shown("BlockingRing"));
    CheckByButton();
    const json status = Send("editor check status");
    ASSERT_EQ(status["last"]["passed"], false) << status.dump();
    const std::string car = status["last"]["vehicle"]["name"];
    const std::string said = Send("inspect StatusText")["text"];
    EXPECT_EQ(said.rfind("Check failed: ", 0), 0u) << said;
    EXPECT_NE(said.find(car), std::string::npos) << "names the car: " << said;
    ASSERT_EQ(status["last"]["obstacle"]["index"], 0) << status.dump();
    ASSERT_TRUE(Shown("BlockingRing"));
    const json ring = Send("inspect BlockingRing")["worldPosition"];
    EXPECT_NEAR(ring[0].get<double>(), 0.0, 1e-3) << "on the wall";
    EXPECT_NEAR(ring[2].get<double>(), 11.0, 1e-3);
    EXPECT_FALSE(Send("inspect OnSave")["interactable"].get<bool>()) << "no save after a failure";

    // Taken away, the wall's ring goes with it; checked again, the layout passes and Save
    // opens; one change after that shuts it again.
    ASSERT_TRUE(Send("editor remove 0")["ok"]);
    Send("frames 2");
    EXPECT_FALSE(Shown("BlockingRing"));
    ASSERT_TRUE(Send("editor place cone 4 10 0")["ok"]);
    CheckByButton();
    EXPECT_EQ(Send("inspect StatusText")["text"], "Every car parked: type a name and Save");
    EXPECT_TRUE(Send("inspect OnSave")["interactable"].get<bool>());
    ASSERT_TRUE(Send("editor move 0 4.5 10")["ok"]);
    Send("frames 2");
    EXPECT_FALSE(Send("inspect OnSave")["interactable"].get<bool>()) << "changed since the check";
    EXPECT_EQ(Send("inspect StatusText")["text"],
              "Changed since the check: Check again before saving");
}

TEST_F(EditorScreenE2E, SaveStoresThePassedLayoutUnderTheTypedNameAndRefusesABadOne) {
    ASSERT_TRUE(Send("editor place box -5 16 0")["ok"]);
    CheckByButton();
    ASSERT_TRUE(Send("inspect OnSave")["interactable"].get<bool>());
    EXPECT_EQ(Send("type LevelName ../up")["text"], "up") << "the field keeps to letters";
    ASSERT_TRUE(Send("type LevelName my level")["ok"]);
    ASSERT_TRUE(Send("click OnSave")["ok"]);
    Send("frames 1");
    const std::string refused = Send("inspect StatusText")["text"];
    EXPECT_EQ(refused.rfind("Name: ", 0), 0u) << "a space is no name: " << refused;
    EXPECT_EQ(Send("editor list")["levels"].size(), 0u);
    ASSERT_TRUE(Send("type LevelName Boxed-In")["ok"]);
    ASSERT_TRUE(Send("click OnSave")["ok"]);
    Send("frames 1");
    EXPECT_EQ(Send("inspect StatusText")["text"],
              "Saved \"Boxed-In\": play it from My levels in the level grid");
    const json list = Send("editor list");
    ASSERT_EQ(list["levels"].size(), 1u) << list.dump();
}
