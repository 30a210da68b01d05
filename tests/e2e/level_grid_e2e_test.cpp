// The garage's level grid as a player pages it: the page it opens on, the tabs and the
// arrows, a level on a later page played from its button, and a press on a locked
// level that changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "content/data/level_data.h"
#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

constexpr int kPerPage = 20;  // numbered levels on a page of the grid

struct LevelGrid : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "5"}};
    const int levels = int(content::LoadAllLevels().size());
    const int pages = (levels + kPerPage - 1) / kPerPage;

    json Send(const std::string& line) { return game.Send(line); }
    json Inspect(const std::string& name) { return Send("inspect " + name); }
    bool Shown(const std::string& name) { return Inspect(name)["activeInHierarchy"] == true; }
    void SetUp() override { Send("wait 3.2"); }

    // The grid shows page `page` and only it, its tab is lit, and the arrows can be
    // pressed exactly where there is a page that way.
    void ExpectPage(int page) {
        SCOPED_TRACE("page " + std::to_string(page));
        for (int p = 0; p < pages; ++p) {
            EXPECT_EQ(Shown("LevelPage" + std::to_string(p)), p == page) << p;
            EXPECT_EQ(Inspect("ShowLevelPage" + std::to_string(p))["color"] ==
                          Inspect("ShowLevelPage" + std::to_string(page))["color"],
                      p == page)
                << "only the shown page's tab is lit: " << p;
        }
        EXPECT_TRUE(Shown("LevelButton" + std::to_string(page * kPerPage)));
        EXPECT_EQ(Inspect("PrevLevelPage")["interactable"], page > 0);
        EXPECT_EQ(Inspect("NextLevelPage")["interactable"], page + 1 < pages);
    }
};

}  // namespace

TEST_F(LevelGrid, OpensOnThePageOfTheCurrentLevel) {
    ASSERT_GE(pages, 2) << "more levels than one page holds";
    struct Case {
        const char* name;
        int currentLevel;  // < 0: none stored (first run)
        int page;
    };
    const Case cases[] = {
        {"first run: level 1", -1, 0},
        {"the last level of the first page", kPerPage - 1, 0},
        {"the first level of the second page", kPerPage, 1},
        {"every level won: the current level is past the last button", levels, pages - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.currentLevel >= 0) {
            Send("store set CurrentLevel " + std::to_string(c.currentLevel));
            ASSERT_EQ(Send("load Garage")["ok"], true);
            Send("wait 0.3");
        }
        ASSERT_EQ(Send("click OnPlay")["ok"], true);
        ExpectPage(c.page);
        // Back and again: the grid stays where it was.
        ASSERT_EQ(Send("click Back")["ok"], true);
        ASSERT_EQ(Send("click OnPlay")["ok"], true);
        ExpectPage(c.page);
    }
}

TEST_F(LevelGrid, TabsAndArrowsPageThroughAndStopAtTheEnds) {
    ASSERT_EQ(Send("click OnPlay")["ok"], true);
    ExpectPage(0);
    EXPECT_EQ(Send("click PrevLevelPage")["ok"], false) << "nothing before the first page";
    for (int p = 1; p < pages; ++p) {
        ASSERT_EQ(Send("click NextLevelPage")["ok"], true);
        ExpectPage(p);
    }
    EXPECT_EQ(Send("click NextLevelPage")["ok"], false) << "nothing after the last page";
    ASSERT_EQ(Send("click ShowLevelPage0")["ok"], true);
    ExpectPage(0);
    ASSERT_EQ(Send("click NextLevelPage")["ok"], true);
    ASSERT_EQ(Send("click PrevLevelPage")["ok"], true);
    ExpectPage(0);
    // A level on a page not shown cannot be pressed, as the player cannot see it.
    EXPECT_EQ(Send("click LevelButton" + std::to_string(kPerPage))["ok"], false);
}

TEST_F(LevelGrid, ALevelOnTheSecondPageLoadsAndPlays) {
    const int level = kPerPage + 1;  // level 22
    ASSERT_LT(level, levels);
    Send("store set Levels" + std::to_string(level) + " 1");
    ASSERT_EQ(Send("click OnPlay")["ok"], true);
    ASSERT_EQ(Send("click NextLevelPage")["ok"], true);
    ASSERT_TRUE(Shown("LevelButton" + std::to_string(level)));
    EXPECT_EQ(Inspect("LevelButton" + std::to_string(level) + "/LevelNumber")["text"],
              std::to_string(level + 1));
    ASSERT_EQ(Send("click LevelButton" + std::to_string(level))["ok"], true);
    EXPECT_EQ(Send("store get SelectedLevel")["value"], level);
    Send("ad close");
    for (int i = 0; i < 60 && Send("scene")["name"] != "GamePlay"; ++i)
        Send("wait 0.1");
    ASSERT_EQ(Send("scene")["name"], "GamePlay");
    Send("wait 0.5");
    EXPECT_EQ(Send("level")["index"], level);
    EXPECT_EQ(Inspect("LevelText")["text"], "Level " + std::to_string(level + 1));
    ASSERT_EQ(Send("vehicle")["engineRunning"], true);
    Send("drive 1 0");
    Send("wait 1");
    Send("drive 0 0");
    EXPECT_GT(std::abs(Send("vehicle")["speed"].get<double>()), 0.5) << "the car drives";
}

// A locked level ignores the press without a word: nothing is chosen, nothing moves, and
// the grid stays; an open level starts.
TEST_F(LevelGrid, APressOnALockedLevelChangesNothing) {
    ASSERT_EQ(Send("click OnPlay")["ok"], true);
    const json rest = Inspect("LevelButton5")["rect"];
    const json press = Send("click LevelButton5");
    EXPECT_EQ(press["ok"], false) << "a locked level ignores the press";
    Send("frames 3");
    EXPECT_EQ(Send("store get SelectedLevel")["value"], nullptr);
    EXPECT_EQ(Inspect("LevelButton5")["rect"], rest) << "the button stays where it was";
    EXPECT_TRUE(Shown("LevelButton5"));
    ASSERT_EQ(Send("click LevelButton0")["ok"], true);
    EXPECT_EQ(Send("store get SelectedLevel")["value"], 0);
}

// New kinds of level as a player meets them: opened in the store as a win would, found on
// their page of the grid, pressed, and driven to the win by the autopilot (the barrier
// arm's intro on the second page, the last level, which chains them, on the third).
TEST_F(LevelGrid, LevelsWithBarriersAndGatesArePlayedFromTheirPagesAndWon) {
    const auto& all = content::LoadAllLevels();
    for (const char* title : {"Barrier Arm", "Spot On"}) {
        SCOPED_TRACE(title);
        int level = -1;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].title == title)
                level = int(i);
        ASSERT_GE(level, kPerPage) << "beyond the first page";
        ASSERT_EQ(Send("load Garage")["ok"], true);
        Send("wait 0.3");
        Send("store set Levels" + std::to_string(level) + " 1");
        ASSERT_EQ(Send("load Garage")["ok"], true);
        Send("wait 0.3");
        Send("ad close");  // the last win's interstitial, if it still shows
        ASSERT_EQ(Send("click OnPlay")["ok"], true) << Send("ads").dump();
        ASSERT_EQ(Send("click ShowLevelPage" + std::to_string(level / kPerPage))["ok"], true);
        ASSERT_EQ(Send("click LevelButton" + std::to_string(level))["ok"], true);
        Send("ad close");
        for (int i = 0; i < 60 && Send("scene")["name"] != "GamePlay"; ++i)
            Send("wait 0.1");
        ASSERT_EQ(Send("scene")["name"], "GamePlay");
        Send("wait 0.5");
        EXPECT_EQ(Send("level")["title"], title);
        ASSERT_EQ(Send("autopilot on")["ok"], true);
        for (int i = 0; i < 120 && Inspect("LevelCompleted")["active"] != true; ++i)
            Send("wait 1");
        EXPECT_EQ(Inspect("LevelCompleted")["active"], true) << Send("autopilot").dump();
        EXPECT_EQ(Inspect("LevelFailed")["active"], false);
        EXPECT_EQ(Send("store get Levels" + std::to_string(level + 1))["value"], 1)
            << "the win opens the next level";
    }
}
