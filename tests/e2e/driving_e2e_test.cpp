// The driving scene through the console, as a QA script would play it: drive into the
// finish of level 1, crash into the fence, pause, restart and next.
#include <gtest/gtest.h>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

struct Driving : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "7"}};
    void SetUp() override {
        game.Send("wait 3.2");  // splash, then the garage seeds the store
        ASSERT_EQ(game.Send("load GamePlay")["name"], "GamePlay");
    }
    json Inspect(const std::string& name) { return game.Send("inspect " + name); }
    // Waits in steps of `step` seconds until `pred` holds (at most `limit` seconds).
    template <class P>
    bool WaitFor(P pred, double limit, double step = 0.1) {
        for (double t = 0; t < limit; t += step) {
            if (pred())
                return true;
            game.Send("wait " + std::to_string(step));
        }
        return pred();
    }
};

}  // namespace

TEST_F(Driving, LevelOneDrivenStraightIntoTheBayIsWon) {
    EXPECT_EQ(Inspect("LevelText")["text"], "Level 1");
    json v = game.Send("vehicle");
    EXPECT_EQ(v["exists"], true);
    EXPECT_EQ(v["engineRunning"], true);
    EXPECT_EQ(v["controlScheme"], "SteeringWheel");
    bool trackPlaying = false;
    const json audio = game.Send("audio");
    for (const auto& s : audio["sources"])
        if (s["object"] == "TrackSource")
            trackPlaying = s["playing"] == true && s["clip"] == "Track0";
    EXPECT_TRUE(trackPlaying);

    game.Send("drive 1 0");
    ASSERT_TRUE(WaitFor([&] { return game.Send("vehicle")["kinematic"] == true; }, 15.0, 0.05))
        << "the car reaches the finish";
    v = game.Send("vehicle");
    EXPECT_EQ(v["engineRunning"], false) << "killed at the entry";
    game.Send("drive 0 0");
    EXPECT_EQ(Inspect("LevelCompleted")["active"], false);
    game.Send("wait 10.1");
    const json coins = game.Send("store get CC")["value"];
    ASSERT_TRUE(coins.is_number_integer());
    EXPECT_GE(coins.get<int>(), 300);
    EXPECT_LE(coins.get<int>(), 799);
    EXPECT_EQ(game.Send("store get Levels1")["value"], 1);
    EXPECT_EQ(game.Send("store get CurrentLevel")["value"], 1);
    EXPECT_EQ(Inspect("LevelCompleted")["active"], true);
    EXPECT_EQ(Inspect("TotalCoinInComplete")["text"], std::to_string(coins.get<int>()));
    EXPECT_EQ(Inspect("DoubleCoinInComplete")["text"], std::to_string(2 * coins.get<int>()));

    EXPECT_EQ(game.Send("click OnNext")["error"], "covered by an ad")
        << "the win shows an interstitial";
    EXPECT_TRUE(game.Send("ad close")["ok"]);
    EXPECT_TRUE(game.Send("click OnNext")["ok"]);
    game.Send("wait 0.1");
    EXPECT_EQ(Inspect("LevelText")["text"], "Level 2");
    EXPECT_EQ(game.Send("store get SelectedLevel")["value"], 1);
    EXPECT_EQ(Inspect("LevelCompleted")["active"], false);
}

TEST_F(Driving, HittingTheFenceFailsHalfASecondLater) {
    game.Send("drive 1 1");  // full lock right: into the cones and the fence
    ASSERT_TRUE(
        WaitFor([&] { return game.Send("device")["vibrations"].get<int>() > 0; }, 15.0, 0.05));
    EXPECT_EQ(game.Send("vehicle")["engineRunning"], false);
    EXPECT_EQ(Inspect("LevelFailed")["active"], false);
    game.Send("drive 0 0");
    game.Send("wait 0.6");
    EXPECT_EQ(Inspect("LevelFailed")["active"], true);
    EXPECT_EQ(Inspect("LevelInFail")["text"], "Level 1");
    EXPECT_EQ(Inspect("LevelNoInFail")["text"], "Lev 1");
    EXPECT_EQ(Inspect("LevelNoNextInFail")["text"], "Lev 2");

    game.Send("ad close");  // the failure's interstitial
    EXPECT_TRUE(game.Send("click Restart#2")["ok"]) << "the failed panel's restart";
    game.Send("wait 0.1");
    EXPECT_EQ(Inspect("LevelFailed")["active"], false);
    EXPECT_EQ(game.Send("vehicle")["engineRunning"], true);
}

TEST_F(Driving, PauseRunsTheLevelAtAHundredthAndHomeLeavesAtFullSpeed) {
    EXPECT_TRUE(game.Send("click OnPause")["ok"]);
    EXPECT_FLOAT_EQ(game.Send("scene")["timeScale"].get<float>(), 0.01f);
    EXPECT_EQ(Inspect("PausePanel")["active"], true);
    game.Send("ad close");  // pause offers an interstitial
    EXPECT_TRUE(game.Send("click OnResume")["ok"]);
    EXPECT_FLOAT_EQ(game.Send("scene")["timeScale"].get<float>(), 1.0f);
    game.Send("click OnPause");
    // The interstitial was used up and is still reloading: the video network's
    // interstitial placement stands in, and a video is skipped rather than closed.
    EXPECT_TRUE(game.Send("ad skip")["ok"]);
    EXPECT_TRUE(game.Send("click OnHome")["ok"]) << "the pause panel's home";
    ASSERT_TRUE(WaitFor([&] { return game.Send("scene")["name"] == "Garage"; }, 3.0));
    EXPECT_FLOAT_EQ(game.Send("scene")["timeScale"].get<float>(), 1.0f);
}

// While a card is up (pause, level failed) the driving screen's own controls go out of
// sight: the card's corner ads would sit over them. The objects stay as they are (the
// driver among them keeps working), and the controls come back with the level.
TEST_F(Driving, TheCardsPutTheDrivingControlsOutOfSightAndTheLevelBringsThemBack) {
    // ("SteeringWheel" also finds "SteeringWheel#0": the driver's own wheel has the name too.)
    const char* controls[] = {"OnPause", "PlayNextTrack", "SteeringWheel", "Gas#1", "ChangeGear0"};
    auto expectShown = [&](bool shown, const char* when) {
        SCOPED_TRACE(when);
        game.Send("frames 1");
        const json ui = game.Send("ui");
        for (const char* name : controls) {
            bool listed = false;
            for (const json& e : ui["elements"]) {
                const std::string n = e["name"];
                listed = listed || n == name || n.rfind(std::string(name) + "#", 0) == 0;
            }
            EXPECT_EQ(listed, shown) << name << ": " << ui.dump();
        }
        // The level label is a text: its colour stays, its drawing goes.
        EXPECT_EQ(Inspect("LevelText")["activeInHierarchy"], true);
    };
    expectShown(true, "driving");
    ASSERT_TRUE(game.Send("click OnPause")["ok"]);
    game.Send("ad close");
    expectShown(false, "paused");
    EXPECT_EQ(Inspect("ControllerPanel")["activeInHierarchy"], true) << "still working";
    ASSERT_TRUE(game.Send("click OnResume")["ok"]);
    expectShown(true, "resumed");
    game.Send("drive 1 0.7");  // into the fence
    ASSERT_TRUE(WaitFor([&] { return Inspect("LevelFailed")["active"] == true; }, 8.0));
    game.Send("drive 0 0");
    game.Send("ad close");
    expectShown(false, "failed");
    ASSERT_TRUE(game.Send("click Restart")["ok"]);
    game.Send("wait 0.2");
    expectShown(true, "restarted");
}
