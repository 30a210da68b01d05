// Stars as a player earns them: a level entered from the garage's level grid and won
// (the player drives), its stars reported by `level` and kept in "Stars" and "BestTime" +
// level index, the coins paid exactly as before, a worse run that lowers nothing, and the
// stars on the level's button in the grid. A win the autopilot drove pays the same but
// keeps no stars, no time and no ghost: those are the player's own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "content/data/level_data.h"
#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

struct Stars : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "7"}};

    json Send(const std::string& line) { return game.Send(line); }
    json Inspect(const std::string& name) { return Send("inspect " + name); }
    bool Active(const std::string& name) { return Inspect(name)["activeInHierarchy"] == true; }
    int Coins() {  // an absent balance is 0
        const json v = Send("store get CC")["value"];
        return v.is_null() ? 0 : v.get<int>();
    }
    json Stored(const std::string& key) { return Send("store get " + key)["value"]; }

    void SetUp() override { Send("wait 3.2"); }  // the splash, then the garage seeds the store

    // From the garage, through the level grid, into level `index` (0-based).
    void EnterLevel(int index) {
        ASSERT_NO_FATAL_FAILURE(spoton_test::EnterFromGrid(game, index, 0.3));
        ASSERT_EQ(Send("level")["index"], index);
    }
    // The player drives straight on into the finish (level 1's bay lies straight ahead);
    // true once the level-complete panel shows.
    bool WinStraightAhead() {
        Send("drive 1 0");
        for (int i = 0; i < 400 && Send("vehicle")["kinematic"] != true; ++i)
            Send("wait 0.05");
        Send("drive 0 0");
        for (int i = 0; i < 30 && !Active("LevelCompleted"); ++i)
            Send("wait 0.5");
        Send("ad close");  // the win's interstitial
        return Active("LevelCompleted") && !Active("LevelFailed");
    }
    // The autopilot drives to the finish; true once the level-complete panel shows.
    bool WinWithTheAutopilot() {
        if (Send("autopilot on")["ok"] != true)
            return false;
        for (int i = 0; i < 240 && !Active("LevelCompleted"); ++i)
            Send("wait 0.5");
        Send("autopilot off");
        Send("ad close");  // the win's interstitial
        return Active("LevelCompleted") && !Active("LevelFailed");
    }
    // Level button `level` shows a row of `earned` stars of three, the rest empty.
    void ExpectButtonStars(int level, int earned) {
        const std::string row = "LevelButton" + std::to_string(level) + "/Stars";
        EXPECT_TRUE(Active(row)) << row;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Inspect(row + "/Star" + std::to_string(i))["sprite"],
                      i < earned ? "IconStar" : "IconStarMissed")
                << row << " star " << i;
    }
    // The complete panel shows `earned` stars and `note` under them.
    void ExpectPanelStars(int earned, const std::string& note) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Inspect("WinStarRow/Star" + std::to_string(i))["sprite"],
                      i < earned ? "IconStar" : "IconStarMissed")
                << "panel star " << i;
        EXPECT_TRUE(Active("WinStarRow"));
        EXPECT_EQ(Inspect("StarsNote")["text"], note);
    }
    // The coins the level-complete panel says the win paid.
    int PanelCoins() {
        return std::stoi(Inspect("TotalCoinInComplete")["text"].get<std::string>());
    }
};

}  // namespace

TEST_F(Stars, AWinEarnsStarsKeepsThemAndPaysTheUsualCoins) {
    const content::LevelData& data = content::LoadAllLevels()[0];
    const int coinsBefore = Coins();
    EnterLevel(0);
    json level = Send("level");
    EXPECT_EQ(level["par"], data.par) << "the par comes from the level's data";
    EXPECT_FALSE(level.contains("stars")) << "no stars before a win: " << level;
    EXPECT_TRUE(Stored("Stars0").is_null());
    EXPECT_TRUE(Stored("BestTime0").is_null());

    ASSERT_TRUE(WinStraightAhead());
    level = Send("level");
    ASSERT_TRUE(level.contains("stars")) << level;
    EXPECT_EQ(level["stars"], 3) << "straight in, square and within par: " << level;
    EXPECT_EQ(level["byAutopilot"], false);
    const double winTime = level["winTime"].get<double>();
    EXPECT_GT(winTime, 3.0);
    EXPECT_LE(winTime, double(data.par));
    EXPECT_GE(level["winInBay"].get<double>(), 0.8);
    EXPECT_LE(level["winHeading"].get<double>(), 10.0);
    const int best = int(std::ceil(winTime - 1e-6));
    EXPECT_EQ(level["bestTime"], best);
    EXPECT_EQ(Stored("Stars0"), 3);
    EXPECT_EQ(Stored("BestTime0"), best);
    ExpectPanelStars(3, "Quick and neat: " + std::to_string(best) + " s, par " +
                            std::to_string(data.par) + " s");
    // The payment is the level's usual draw, untouched by the stars.
    const int paid = PanelCoins();
    EXPECT_GE(paid, 300);
    EXPECT_LE(paid, 799);
    EXPECT_EQ(Coins(), coinsBefore + paid);
    EXPECT_EQ(Inspect("DoubleCoinInComplete")["text"], std::to_string(2 * paid));

    // Again, but wait past the par before driving: two stars this time, and the store
    // keeps the three and the quicker time.
    ASSERT_EQ(Send("click Restart")["ok"], true);
    Send("wait 0.2");
    EXPECT_FALSE(Send("level").contains("stars")) << "a new run has not won yet";
    Send("wait " + std::to_string(data.par + 2));
    const int coinsBeforeSecond = Coins();
    ASSERT_TRUE(WinStraightAhead());
    level = Send("level");
    EXPECT_EQ(level["stars"], 2) << "over par: " << level;
    EXPECT_GT(level["winTime"].get<double>(), double(data.par));
    EXPECT_EQ(level["bestTime"], best) << "the best time stays";
    ExpectPanelStars(2, "Time " + std::to_string(int(std::ceil(level["winTime"].get<double>()))) +
                            " s, par " + std::to_string(data.par) + " s");
    EXPECT_EQ(Stored("Stars0"), 3) << "a worse run never lowers the stars";
    EXPECT_EQ(Stored("BestTime0"), best);
    const int paidSecond = PanelCoins();
    EXPECT_GE(paidSecond, 300);
    EXPECT_LE(paidSecond, 799);
    EXPECT_EQ(Coins(), coinsBeforeSecond + paidSecond) << "two stars pay as three do";

    // Back in the garage, the grid shows them: three on level 1, three empty ones on the
    // level the win opened, none on a locked level.
    ASSERT_EQ(Send("click OnHome")["ok"], true);
    for (int i = 0; i < 60 && Send("scene")["name"] != "Garage"; ++i)
        Send("wait 0.1");
    Send("wait 0.3");
    Send("ad close");
    ASSERT_EQ(Send("click OnPlay")["ok"], true);
    ExpectButtonStars(0, 3);
    ExpectButtonStars(1, 0);
    EXPECT_FALSE(Active("LevelButton2/Stars")) << "a locked level shows no stars";
}

TEST_F(Stars, TheGridShowsEachLevelsBestStarsOnEveryPage) {
    // Stars as earlier wins left them, on both sides of a page break.
    struct Case {
        int level, stars;
    } cases[] = {{0, 1}, {3, 2}, {19, 3}, {20, 0}, {21, 2}};
    for (const Case& c : cases) {
        Send("store set Levels" + std::to_string(c.level) + " 1");
        if (c.stars > 0)
            Send("store set Stars" + std::to_string(c.level) + " " + std::to_string(c.stars));
    }
    Send("store set Stars5 3");  // stars on a level still locked are not shown
    ASSERT_EQ(Send("load Garage")["ok"], true);
    Send("wait 0.3");
    ASSERT_EQ(Send("click OnPlay")["ok"], true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(spoton_test::TurnGridToLevel(game, c.level));
        ExpectButtonStars(c.level, c.stars);
    }
    ASSERT_TRUE(spoton_test::TurnGridToLevel(game, 5));
    EXPECT_TRUE(Active("LevelButton5/LockedImage"));
    EXPECT_FALSE(Active("LevelButton5/Stars"));
}

// The console's autopilot drives level 1 to a win: the level is won as ever (coins paid,
// the next level opened), the panel shows the stars the drive earned and says they are not
// kept, and neither stars, a best time nor a ghost is stored. Driven again by the player,
// the same level keeps them.
TEST_F(Stars, AnAutopilotWinPaysButKeepsNoStarsTimeOrGhost) {
    const int coinsBefore = Coins();
    EnterLevel(0);
    ASSERT_TRUE(WinWithTheAutopilot());
    json level = Send("level");
    ASSERT_TRUE(level.contains("stars")) << level;
    EXPECT_EQ(level["byAutopilot"], true);
    EXPECT_EQ(level["stars"], 3) << level;
    EXPECT_TRUE(Stored("Stars0").is_null()) << "not the player's stars";
    EXPECT_TRUE(Stored("BestTime0").is_null()) << "not the player's time";
    EXPECT_EQ(Inspect("StarsNote")["text"], "The autopilot drove: stars and time not kept");
    EXPECT_EQ(Coins(), coinsBefore + PanelCoins()) << "the win pays as ever";
    EXPECT_EQ(Stored("Levels1"), 1) << "and opens the next level";
    json ghost = Send("ghost");
    EXPECT_EQ(ghost["recorded"], false) << "no ghost of the autopilot's drive: " << ghost;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ghosts" / "level01.ghost"));

    // Switched on and off again before the player drives, it still drove nothing: the
    // player's own win is kept.
    ASSERT_EQ(Send("click Restart")["ok"], true);
    Send("wait 0.2");
    ASSERT_EQ(Send("autopilot on")["ok"], true);
    ASSERT_EQ(Send("autopilot off")["ok"], true);
    ASSERT_TRUE(WinStraightAhead());
    level = Send("level");
    EXPECT_EQ(level["byAutopilot"], false) << level;
    EXPECT_EQ(Stored("Stars0"), level["stars"]);
    EXPECT_EQ(Stored("BestTime0"), level["bestTime"]);
    EXPECT_FALSE(Stored("BestTime0").is_null());
    EXPECT_EQ(Send("ghost")["recorded"], true);
}
