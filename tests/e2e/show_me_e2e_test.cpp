// "Show me" through the game binary as a player meets it: levels entered from the
// garage's level grid, the demonstration started by `hint`, by the failed panel's button
// (from the second failure of a level) and by the pause panel's button (after a rewarded
// video), driven by the autopilot on the real physics, paying nothing, and the level
// given back to the player with a car that drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

using nlohmann::json;
using spoton_test::AnswerAd;
using spoton_test::EnterFromGrid;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

class ShowMe : public ::testing::Test {
  protected:
    ShowMe() : game(dir.path(), {"--seed", "3"}) {
        game.Send("wait 3.5");  // the splash, then the garage
    }
    TempDir dir;
    GameProcess game;

    json Inspect(const std::string& name) { return game.Send("inspect " + name); }
    bool Shown(const std::string& name) { return Inspect(name)["activeInHierarchy"] == true; }
    bool Demonstrating() { return game.Send("level")["demonstration"] == true; }
    int Vibrations() { return game.Send("device")["vibrations"].get<int>(); }

    // Drives straight on until the car touches something, then waits for the panel.
    void TouchStraightAhead() {
        const int before = Vibrations();
        game.Send("drive 1 0");
        for (int i = 0; i < 400 && Vibrations() == before; ++i)
            game.Send("wait 0.05");
        game.Send("drive 0 0");
        ASSERT_GT(Vibrations(), before) << "the car touched an obstacle";
        game.Send("wait 0.7");
        ASSERT_TRUE(Shown("LevelFailed"));
        AnswerAd(game);
    }

    // The player's car again: at the start, engine running, and it drives off.
    void ExpectADrivableCar(const char* what) {
        ASSERT_FALSE(Demonstrating()) << what;
        const json start = game.Send("vehicle");
        EXPECT_EQ(start["kinematic"], false) << what;
        EXPECT_EQ(start["engineRunning"], true) << what;
        EXPECT_LT(start["position"][2].get<double>(), 1.0) << what << ": the car is at the start";
        EXPECT_FALSE(Shown("DemoBanner")) << what;
        EXPECT_TRUE(Inspect("ChangeGear0")["interactable"] == true) << what;
        game.Send("drive 1 0");
        game.Send("wait 1");
        game.Send("drive 0 0");
        const json moved = game.Send("vehicle");
        EXPECT_GT(moved["position"][2].get<double>(), start["position"][2].get<double>() + 0.5)
            << what << ": the player's gas drives the car";
    }
};

}  // namespace

// Level 3 needs a turn round its first obstacle. Watched every quarter second: the
// banner is up, the player's gas is not the car's, the wheel turns and the pedals light
// with what the autopilot does; the car stops in the finish; not a coin or key changes.
TEST_F(ShowMe, HintFromTheGridDrivesToTheFinishPaysNothingAndGivesTheCarBack) {
    EnterFromGrid(game, 2);
    const json storeBefore = game.Send("store dump")["store"];
    const json hint = game.Send("hint");
    ASSERT_EQ(hint["ok"], true) << hint.dump();
    EXPECT_TRUE(Demonstrating());
    EXPECT_TRUE(Shown("DemoBanner"));
    EXPECT_EQ(Inspect("ChangeGear2")["interactable"], false) << "the gears are the autopilot's";
    game.Send("drive -1 1");  // the player's own keys drive nothing meanwhile

    bool parked = false, wheelTurned = false, gasLit = false;
    for (int i = 0; i < 400 && !parked; ++i) {
        game.Send("wait 0.25");
        parked = Inspect("DemoText")["text"] == "Parked! Your turn";
        const double wheel = Inspect("SteeringWheel")["localEulerAngles"][2].get<double>();
        wheelTurned = wheelTurned || std::abs(wheel) > 20.0;
        gasLit = gasLit || Inspect("SteeringWheelControls/Gas")["color"][3] == 1.0;
        ASSERT_FALSE(Shown("LevelFailed")) << game.Send("autopilot").dump();
    }
    game.Send("drive 0 0");
    ASSERT_TRUE(parked) << game.Send("autopilot").dump();
    EXPECT_TRUE(wheelTurned) << "the on-screen wheel showed the autopilot's steering";
    EXPECT_TRUE(gasLit) << "the gas pedal showed the autopilot's foot";
    const json parkedCar = game.Send("vehicle");
    EXPECT_EQ(parkedCar["kinematic"], true) << "held in the finish";
    EXPECT_GT(game.Send("level")["inBay"].get<double>(), 0.5);

    game.Send("wait 2.5");  // the end is shown, then the level restarts
    EXPECT_FALSE(Shown("LevelCompleted")) << "no win sequence, no panel";
    const json storeAfter = game.Send("store dump")["store"];
    for (const auto& [key, value] : storeBefore.items())
        EXPECT_EQ(storeAfter[key], value) << key;
    for (const char* key : {"CC", "CurrentLevel", "Levels3"})
        EXPECT_EQ(storeAfter.contains(key), storeBefore.contains(key)) << key;
    const json ads = game.Send("ads");
    EXPECT_EQ(ads["interstitial"]["showing"], false) << "no win's interstitial";
    EXPECT_EQ(ads["rect"]["visible"], false) << "no win's rectangle";
    ExpectADrivableCar("after the demonstration");
}

TEST_F(ShowMe, TheFailedPanelOffersItFromTheSecondFailureOfTheSameLevel) {
    EnterFromGrid(game, 2);
    TouchStraightAhead();
    EXPECT_FALSE(Shown("OnClickShowMe")) << "not after one failure";
    ASSERT_TRUE(game.Send("click Restart")["ok"]);
    game.Send("wait 1");
    TouchStraightAhead();
    ASSERT_TRUE(Shown("OnClickShowMe")) << "after the second";
    ASSERT_TRUE(game.Send("click OnClickShowMe")["ok"]);
    EXPECT_TRUE(Demonstrating());
    EXPECT_FALSE(Shown("LevelFailed"));
    ASSERT_TRUE(game.Send("click StopDemonstration")["ok"]) << "the player can stop it";
    game.Send("frames 2");
    ExpectADrivableCar("after Stop");

    // The next level (the skip) counts afresh.
    TouchStraightAhead();
    EXPECT_TRUE(Shown("OnClickShowMe")) << "the third failure of level 3";
    ASSERT_TRUE(game.Send("click OnClickLevelSkip")["ok"]);
    ASSERT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("wait 1");
    ASSERT_EQ(game.Send("level")["index"], 3);
    TouchStraightAhead();
    EXPECT_FALSE(Shown("OnClickShowMe")) << "one failure of level 4";
}

TEST_F(ShowMe, ThePausePanelsButtonPlaysTheRewardedVideoFirst) {
    EnterFromGrid(game, 0);
    ASSERT_TRUE(game.Send("click OnPause")["ok"]);
    AnswerAd(game);
    ASSERT_TRUE(Shown("OnClickShowMeVideo"));
    ASSERT_TRUE(game.Send("click OnClickShowMeVideo")["ok"]);
    json ads = game.Send("ads");
    ASSERT_EQ(ads["video"]["showing"], true) << "the rewarded video plays first";
    EXPECT_EQ(ads["IsShowMe"], true);
    EXPECT_FALSE(Demonstrating()) << "not before the video is watched";

    // Skipped: no demonstration, the flag is gone.
    ASSERT_TRUE(game.Send("ad skip")["ok"]);
    game.Send("frames 2");
    EXPECT_FALSE(Demonstrating());
    EXPECT_EQ(game.Send("ads")["IsShowMe"], false);

    // Watched to the end: the demonstration starts at normal speed, the panel gone.
    game.Send("wait 1");
    ASSERT_TRUE(game.Send("click OnClickShowMeVideo")["ok"]);
    ASSERT_EQ(game.Send("ads")["video"]["showing"], true);
    ASSERT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("frames 2");
    EXPECT_TRUE(Demonstrating());
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(game.Send("scene")["timeScale"].get<float>(), 1.0f);
    for (int i = 0; i < 60 && Demonstrating(); ++i)
        game.Send("wait 0.5");
    EXPECT_FALSE(Demonstrating()) << "level 1's demonstration is over";
    EXPECT_FALSE(Shown("LevelCompleted"));
    ExpectADrivableCar("after the paid demonstration");
}
