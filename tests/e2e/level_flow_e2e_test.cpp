// The driving scene as a player meets it: levels entered from the garage's level grid,
// then played again with the panels' own buttons ("Again", "Retry", the skip, double
// coins), with the real car on the real physics.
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

// Runs one game process and talks to it in text commands answered with JSON, so each helper below
// is commands sent and state read back. The fixtures inherit it beside ::testing::Test, which lets
// test bodies call the helpers directly. A failed ASSERT inside a helper ends only that helper;
// the test body goes on.
class Player {
  public:
    explicit Player(std::vector<std::string> args) : game(dir.path(), std::move(args)) {
        game.Send("wait 3.5");  // the splash, then the garage
    }
    // Must stay declared before game: members are built in declaration order, so the directory's
    // path exists when the process starts, and destroyed in reverse, so the process object goes
    // first.
    TempDir dir;
    GameProcess game;

    json Inspect(const std::string& name) { return game.Send("inspect " + name); }
    // An object reply without this key reads as null, which is not equal to true, so it counts as
    // not shown.
    bool Shown(const std::string& name) { return Inspect(name)["activeInHierarchy"] == true; }
    int Vibrations() { return game.Send("device")["vibrations"].get<int>(); }
    int Coins() {
        const json v = game.Send("store get CC")["value"];
        // A value that is not an integer, such as null for a key never stored, counts as no coins.
        return v.is_number_integer() ? v.get<int>() : 0;
    }

    // Drives straight on until the car stops in the finish, then waits out the win.
    void WinStraightAhead() {
        game.Send("drive 1 0");
        // Polls until the car turns kinematic, which is how a stop in the finish shows. The limit
        // is 400 waits of 0.05, 20 in total, so a car that never arrives fails the assertion below
        // instead of hanging the test.
        for (int i = 0; i < 400 && game.Send("vehicle")["kinematic"] != true; ++i)
            game.Send("wait 0.05");
        game.Send("drive 0 0");
        ASSERT_EQ(game.Send("vehicle")["kinematic"], true) << "the car reached the finish";
        game.Send("wait 10.2");
        ASSERT_TRUE(Shown("LevelCompleted"));
        AnswerAd(game);
    }

    // Drives straight on until the car touches something, then waits for the panel.
    void TouchStraightAhead() {
        // The count carries over from earlier touches in the same process, so a touch is
        // recognised by a rise above this value, not by a nonzero count.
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

    // The fresh car stands at the start with its engine running, and nothing is on show.
    void ExpectAFreshStart(const char* what) {
        const json v = game.Send("vehicle");
        EXPECT_EQ(v["kinematic"], false) << what;
        EXPECT_EQ(v["engineRunning"], true) << what;
        // Index 2 is the axis the car advances along when driven straight, so a car still standing
        // in the finish or at an obstacle would exceed this bound.
        EXPECT_LT(v["position"][2].get<double>(), 1.0) << what << ": the car is at the start";
        EXPECT_FALSE(Shown("LevelCompleted")) << what;
        EXPECT_FALSE(Shown("LevelFailed")) << what;
        const json ads = game.Send("ads");
        EXPECT_EQ(ads["interstitial"]["showing"], false) << what << ": no new full-screen ad";
        EXPECT_EQ(ads["video"]["showing"], false) << what << ": no new full-screen ad";
    }

    bool MusicPlaying() {
        const json audio = game.Send("audio");
        // The first source with this name decides; if none is listed, the music counts as not
        // playing.
        for (const auto& s : audio["sources"])
            if (s["object"] == "TrackSource")
                return s["playing"] == true;
        return false;
    }
    bool LogHas(const std::string& text) {
        const json log = game.Send("log");
        for (const auto& l : log["lines"])
            if (l.get<std::string>().find(text) != std::string::npos)
                return true;
        return false;
    }
};

// GoogleTest builds a new fixture for each TEST_F, so each test has its own process and directory,
// and no coins or opened levels carry over between tests.
struct LevelFlow : ::testing::Test, Player {
    LevelFlow() : Player({"--seed", "3"}) {}
};

// Started with nothing to serve: a reward button's request stays pending.
struct LevelFlowNoFill : ::testing::Test, Player {
    LevelFlowNoFill() : Player({"--seed", "3", "--no-ad-fill"}) {}
};

}  // namespace

// The press lands at different points of the fixed-step rhythm (60 frames against 50
// steps a second); every one of them must give a fresh level.
TEST_F(LevelFlow, AgainAfterAWinStartsAFreshLevelThatIsNotWonByItself) {
    // The grid index counts from zero: 0 is level 1, and 2 in the tests below is level 3.
    EnterFromGrid(game, 0);
    // One frame is 1/60 s and one step 1/50 s, so 1 frame moves the press by 0.83 of a step and 3
    // frames by 2.5 steps. The second round plays on in the level the first press restarted.
    for (int offset : {1, 3}) {
        SCOPED_TRACE("frames before the press: " + std::to_string(offset));
        WinStraightAhead();
        const int paid = Coins();
        game.Send("frames " + std::to_string(offset));
        ASSERT_TRUE(game.Send("click Restart")["ok"]) << "the shown Restart is the panel's Again";
        game.Send("wait 1");
        ExpectAFreshStart("after Again");
        // Longer than the 10.2 that WinStraightAhead waits for the panel, so a win wrongly
        // triggered by the restart would have shown itself by now.
        game.Send("wait 11");
        EXPECT_EQ(Coins(), paid) << "no second payment without driving";
        EXPECT_FALSE(Shown("LevelCompleted"));
    }
}

TEST_F(LevelFlow, RetryAfterATouchStartsAFreshLevelThatIsNotFailedByItself) {
    EnterFromGrid(game, 2);  // level 3: straight ahead runs into its first obstacle
    for (int offset : {1, 3}) {
        SCOPED_TRACE("frames before the press: " + std::to_string(offset));
        TouchStraightAhead();
        const int touches = Vibrations();
        game.Send("frames " + std::to_string(offset));
        ASSERT_TRUE(game.Send("click Restart")["ok"]) << "the shown Restart is the panel's Retry";
        // Outlasts the 0.7 between a touch and its panel, so a false failure would be visible to
        // the checks that follow.
        game.Send("wait 2");
        EXPECT_EQ(Vibrations(), touches) << "the fresh car touched nothing";
        ExpectAFreshStart("after Retry");
    }
}

// Three panels each hold a "Restart"; a bare name means the one on show.
TEST_F(LevelFlow, ABareNameMeansTheShownOneOfSeveral) {
    EnterFromGrid(game, 0);
    // No panel is open yet, so none of the three is on show and the error has to list the
    // candidates by their numbered names.
    const json none = game.Send("click Restart");
    EXPECT_EQ(none["ok"], false);
    const std::string error = none["error"];
    for (const char* candidate : {"Restart#0", "Restart#1", "Restart#2"})
        EXPECT_NE(error.find(candidate), std::string::npos) << error;
    ASSERT_TRUE(game.Send("click OnPause")["ok"]);
    AnswerAd(game);
    EXPECT_TRUE(game.Send("click Restart")["ok"]) << "the pause panel's";
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(game.Send("scene")["timeScale"].get<float>(), 1.0f);
}

TEST_F(LevelFlow, TheSkipPaidFromTheFailedPanelTakesThePanelDown) {
    EnterFromGrid(game, 2);
    TouchStraightAhead();
    ASSERT_TRUE(game.Send("click OnClickLevelSkip")["ok"]);
    ASSERT_EQ(game.Send("ads")["video"]["showing"], true) << "the rewarded video plays";
    ASSERT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("frames 2");
    EXPECT_EQ(Inspect("LevelText")["text"], "Level 4");
    // The store counts levels from zero while the label counts from one, so Level 4 is stored as
    // 3.
    EXPECT_EQ(game.Send("store get CurrentLevel")["value"], 3);
    EXPECT_FALSE(Shown("LevelFailed")) << "the paid skip's panel is gone";
    EXPECT_EQ(game.Send("click OnClickLevelSkip")["ok"], false) << "and its button with it";
    EXPECT_EQ(game.Send("vehicle")["engineRunning"], true);
}

TEST_F(LevelFlowNoFill, ASkipPaidWhilePausedStartsTheNextLevelAtNormalSpeed) {
    EnterFromGrid(game, 2);
    TouchStraightAhead();
    ASSERT_TRUE(game.Send("click OnClickLevelSkip")["ok"]);
    ASSERT_EQ(game.Send("ads")["IsLevelSkip"], true) << "no video: the skip waits";
    // Retry leaves the skip request pending; the later steps depend on it surviving this restart.
    ASSERT_TRUE(game.Send("click Restart")["ok"]);
    // Fill is switched on only now, because a video available earlier would have played at the
    // skip press and left nothing pending.
    game.Send("ads fill video on");
    game.Send("wait 3");
    // Pause offers an interstitial; the video network's stands in, and its finish pays
    // the pending skip while the level is paused.
    ASSERT_TRUE(game.Send("click OnPause")["ok"]);
    ASSERT_EQ(game.Send("ads")["video"]["showing"], true);
    ASSERT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("frames 2");
    EXPECT_EQ(Inspect("LevelText")["text"], "Level 4") << "the skip was paid";
    EXPECT_FLOAT_EQ(game.Send("scene")["timeScale"].get<float>(), 1.0f);
    EXPECT_FALSE(Shown("PausePanel"));
    // The label and time scale alone would not prove that the simulation runs again, so the car
    // has to pick up speed.
    game.Send("drive 1 0");
    game.Send("wait 1");
    EXPECT_GT(game.Send("vehicle")["speed"].get<double>(), 5.0) << "the next level drives";
}

TEST_F(LevelFlowNoFill, APendingGarageRewardDoesNotSwallowALevelSkip) {
    // Pressed while still in the garage, so this request is the older one when the level skip is
    // asked for.
    ASSERT_TRUE(game.Send("click OnClickRewardCoinInMenu")["ok"]);
    ASSERT_EQ(game.Send("ads")["IsCoinsMenu"], true) << "no video: the menu reward waits";
    EnterFromGrid(game, 2);
    TouchStraightAhead();
    ASSERT_TRUE(game.Send("click OnClickLevelSkip")["ok"]);
    game.Send("ads fill video on");
    game.Send("wait 3");
    game.Send("log");
    // The first press found no video to play; this one does, with the garage's request made before
    // it.
    ASSERT_TRUE(game.Send("click OnClickLevelSkip")["ok"]);
    ASSERT_EQ(game.Send("ads")["video"]["showing"], true);
    ASSERT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("frames 2");
    EXPECT_EQ(Inspect("LevelText")["text"], "Level 4") << "the watched skip is paid";
    EXPECT_TRUE(LogHas("reward dropped")) << "the garage's reward is dropped with its line";
    const json ads = game.Send("ads");
    EXPECT_EQ(ads["IsCoinsMenu"], false);
    EXPECT_EQ(ads["IsLevelSkip"], false);
    EXPECT_EQ(Coins(), 0) << "no garage coins paid outside the garage";
}

TEST_F(LevelFlow, DoubleCoinsArePaidOncePerWin) {
    EnterFromGrid(game, 0);
    for (int win = 0; win < 2; ++win) {
        SCOPED_TRACE("win " + std::to_string(win + 1));
        WinStraightAhead();
        // Read after the win's own payment, so the checks below measure only what the video adds.
        const int paid = Coins();
        const int level = std::stoi(Inspect("TotalCoinInComplete")["text"].get<std::string>());
        ASSERT_TRUE(Shown("OnClickDoubleCoins")) << "each win offers it";
        ASSERT_TRUE(game.Send("click OnClickDoubleCoins")["ok"]);
        ASSERT_TRUE(game.Send("ad finish")["ok"]);
        game.Send("frames 2");
        // The video adds twice the amount on the panel: with 100 coins held and 50 shown, the
        // total must become 200.
        EXPECT_EQ(Coins(), paid + 2 * level);
        EXPECT_FALSE(Shown("OnClickDoubleCoins")) << "the offer hides once paid";
        EXPECT_EQ(game.Send("click OnClickDoubleCoins")["ok"], false);
        // Leaves time for a late second payment to arrive before the total is compared again.
        game.Send("wait 2");
        EXPECT_EQ(Coins(), paid + 2 * level) << "paid once";
        // Starts the level over so that the second round can prove the offer returns with a new
        // win.
        ASSERT_TRUE(game.Send("click Restart")["ok"]);
        game.Send("wait 0.5");
    }
}

TEST_F(LevelFlow, MusicOffInTheGarageSilencesTheLevelToo) {
    ASSERT_TRUE(game.Send("click MusicSystem0")["ok"]) << "the garage's music switch";
    EXPECT_EQ(game.Send("store get Music")["value"], 0);
    EnterFromGrid(game, 2);
    // Level start, the next-track button and Retry are each checked, since the switch set in the
    // garage has to hold at all three.
    EXPECT_FALSE(MusicPlaying()) << "at level start";
    ASSERT_TRUE(game.Send("click PlayNextTrack")["ok"]);
    EXPECT_FALSE(MusicPlaying()) << "after the next-track button";
    TouchStraightAhead();
    ASSERT_TRUE(game.Send("click Restart")["ok"]);
    game.Send("frames 2");
    EXPECT_FALSE(MusicPlaying()) << "after Retry";
}

TEST_F(LevelFlow, TheGearIndicatorShowsTheGearTheCarIsIn) {
    EnterFromGrid(game, 0);
    // Exactly one of D, R and N is shown: the one named.
    auto expectShown = [this](const char* gear, const char* when) {
        // Two objects share the name Gears, so a number picks one. All three flags are read on
        // every call, so two letters lit together fail as surely as a wrong one.
        const bool d = Shown("Gears#0"), r = Shown("Gears#1"), n = Shown("NeutralGear");
        EXPECT_EQ(d, std::string(gear) == "D") << when;
        EXPECT_EQ(r, std::string(gear) == "R") << when;
        EXPECT_EQ(n, std::string(gear) == "N") << when;
    };
    expectShown("D", "at the start");
    // The second word names the key and the third its state, so this presses the down arrow and
    // "key down up" releases it.
    game.Send("key down down");  // the brake held at a standstill reverses
    // Gives the car up to 300 frames to brake and engage reverse, which reads as gear -1.
    for (int i = 0; i < 100 && game.Send("vehicle")["gear"] != -1; ++i)
        game.Send("frames 3");
    ASSERT_EQ(game.Send("vehicle")["gear"], -1);
    game.Send("wait 0.3");
    expectShown("R", "reversing on the keyboard");
    game.Send("key down up");
    game.Send("key space down");  // the handbrake, short of anything behind
    game.Send("wait 1");
    game.Send("key space up");
    // A touch would have stopped the engine, and the gear checks below would then be made on a
    // failed level.
    ASSERT_EQ(game.Send("vehicle")["engineRunning"], true) << "nothing was touched";
    // The buttons are numbered 0 for drive, 1 for neutral and 2 for reverse. Neutral is chosen
    // here from keyboard reverse and again at the end from reverse set by button.
    ASSERT_TRUE(game.Send("click ChangeGear1")["ok"]);
    game.Send("frames 1");
    expectShown("N", "neutral chosen while in reverse");
    ASSERT_TRUE(game.Send("click ChangeGear0")["ok"]);
    game.Send("wait 1");
    ASSERT_EQ(game.Send("vehicle")["gear"], 0);
    expectShown("D", "drive chosen");
    ASSERT_TRUE(game.Send("click ChangeGear2")["ok"]);
    game.Send("wait 1");
    expectShown("R", "reverse chosen");
    ASSERT_TRUE(game.Send("click ChangeGear1")["ok"]);
    game.Send("frames 1");
    expectShown("N", "neutral chosen after reverse");
}
