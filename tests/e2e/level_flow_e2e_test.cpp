// The driving scene as a player meets it: levels entered from the garage's level grid,
// then played again with the panels' own buttons ("Again", "Retry", the skip, double
// coins), with the real car on the real physics.
#include <gtest/gtest.h>

#include <string>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

struct LevelFlow : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "3"}};

    void SetUp() override { game.Send("wait 3.5"); }

    json Inspect(const std::string& name) { return game.Send("inspect " + name); }
    bool Shown(const std::string& name) { return Inspect(name)["activeInHierarchy"] == true; }
    int Vibrations() { return game.Send("device")["vibrations"].get<int>(); }
    int Coins() {
        const json v = game.Send("store get CC")["value"];
        return v.is_number_integer() ? v.get<int>() : 0;
    }

    // Answers whatever full-screen ad is on show, as a player closing it would.
    void AnswerAd() {
        const json ads = game.Send("ads");
        if (ads["interstitial"]["showing"] == true || ads["rewarded"]["showing"] == true)
            game.Send("ad close");
        else if (ads["video"]["showing"] == true)
            game.Send("ad skip");
    }

    // Opens level `index` (0-based) from the garage's level grid.
    void EnterFromGrid(int index) {
        if (index > 0)
            game.Send("store set Levels" + std::to_string(index) + " 1");
        ASSERT_TRUE(game.Send("click OnPlay")["ok"]);
        ASSERT_TRUE(game.Send("click LevelButton" + std::to_string(index))["ok"]);
        AnswerAd();
        for (int i = 0; i < 60 && game.Send("scene")["name"] != "GamePlay"; ++i)
            game.Send("wait 0.1");
        ASSERT_EQ(game.Send("scene")["name"], "GamePlay");
        game.Send("wait 0.5");
    }

    // Drives straight on until the car stops in the finish, then waits out the win.
    void WinStraightAhead() {
        game.Send("drive 1 0");
        for (int i = 0; i < 400 && game.Send("vehicle")["kinematic"] != true; ++i)
            game.Send("wait 0.05");
        game.Send("drive 0 0");
        ASSERT_EQ(game.Send("vehicle")["kinematic"], true) << "the car reached the finish";
        game.Send("wait 10.2");
        ASSERT_TRUE(Shown("LevelCompleted"));
        AnswerAd();
    }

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
        AnswerAd();
    }

    // The fresh car stands at the start with its engine running, and nothing is on show.
    void ExpectAFreshStart(const char* what) {
        const json v = game.Send("vehicle");
        EXPECT_EQ(v["kinematic"], false) << what;
        EXPECT_EQ(v["engineRunning"], true) << what;
        EXPECT_LT(v["position"][2].get<double>(), 1.0) << what << ": the car is at the start";
        EXPECT_FALSE(Shown("LevelCompleted")) << what;
        EXPECT_FALSE(Shown("LevelFailed")) << what;
        const json ads = game.Send("ads");
        EXPECT_EQ(ads["interstitial"]["showing"], false) << what << ": no new full-screen ad";
        EXPECT_EQ(ads["video"]["showing"], false) << what << ": no new full-screen ad";
    }
};

}  // namespace

// The press lands at different points of the fixed-step rhythm (60 frames against 50
// steps a second); every one of them must give a fresh level.
TEST_F(LevelFlow, AgainAfterAWinStartsAFreshLevelThatIsNotWonByItself) {
    EnterFromGrid(0);
    for (int offset : {1, 3}) {
        SCOPED_TRACE("frames before the press: " + std::to_string(offset));
        WinStraightAhead();
        const int paid = Coins();
        game.Send("frames " + std::to_string(offset));
        ASSERT_TRUE(game.Send("click Restart")["ok"]) << "the shown Restart is the panel's Again";
        game.Send("wait 1");
        ExpectAFreshStart("after Again");
        game.Send("wait 11");
        EXPECT_EQ(Coins(), paid) << "no second payment without driving";
        EXPECT_FALSE(Shown("LevelCompleted"));
    }
}

TEST_F(LevelFlow, RetryAfterATouchStartsAFreshLevelThatIsNotFailedByItself) {
    EnterFromGrid(2);  // level 3: straight ahead runs into its first obstacle
    for (int offset : {1, 3}) {
        SCOPED_TRACE("frames before the press: " + std::to_string(offset));
        TouchStraightAhead();
        const int touches = Vibrations();
        game.Send("frames " + std::to_string(offset));
        ASSERT_TRUE(game.Send("click Restart")["ok"]) << "the shown Restart is the panel's Retry";
        game.Send("wait 2");
        EXPECT_EQ(Vibrations(), touches) << "the fresh car touched nothing";
        ExpectAFreshStart("after Retry");
    }
}

// Three panels each hold a "Restart"; a bare name means the one on show.
TEST_F(LevelFlow, ABareNameMeansTheShownOneOfSeveral) {
    EnterFromGrid(0);
    const json none = game.Send("click Restart");
    EXPECT_EQ(none["ok"], false);
    const std::string error = none["error"];
    for (const char* candidate : {"Restart#0", "Restart#1", "Restart#2"})
        EXPECT_NE(error.find(candidate), std::string::npos) << error;
    ASSERT_TRUE(game.Send("click OnPause")["ok"]);
    AnswerAd();
    EXPECT_TRUE(game.Send("click Restart")["ok"]) << "the pause panel's";
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(game.Send("scene")["timeScale"].get<float>(), 1.0f);
}
