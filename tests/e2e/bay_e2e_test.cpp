// Finding and filling the bay, through the console as a player meets it: each level
// entered from the garage's level grid, its hint at the start and on the failed panel,
// the glowing target turning green under the car, the marker that points to a bay out of
// sight, and the cue for a car stopped short of the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/data/level_data.h"
#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

std::string Unwrapped(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

struct Bay : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "11"}};

    json Inspect(const std::string& name) { return game.Send("inspect " + name); }
    bool Active(const std::string& name) { return Inspect(name)["active"] == true; }
    template <class P>
    bool WaitFor(P pred, double limit, double step = 0.05) {
        for (double t = 0; t < limit; t += step) {
            if (pred())
                return true;
            game.Send("wait " + std::to_string(step));
        }
        return pred();
    }
    // From the garage, through the level grid, into level `index` (0-based).
    void EnterLevel(int index) {
        ASSERT_EQ(game.Send("load Garage")["ok"], true);
        game.Send("wait 0.2");
        ASSERT_EQ(game.Send("click OnPlay")["ok"], true);
        ASSERT_TRUE(spoton_test::TurnGridToLevel(game, index)) << index;
        ASSERT_EQ(game.Send("click LevelButton" + std::to_string(index))["ok"], true) << index;
        game.Send("ad close");
        game.Send("wait 0.5");
        ASSERT_EQ(game.Send("scene")["name"], "GamePlay");
        ASSERT_EQ(game.Send("level")["index"], index);
    }
    void SetUp() override {
        game.Send("wait 3.2");  // the splash, then the garage seeds the store
        for (std::size_t i = 0; i < content::LoadAllLevels().size(); ++i)
            game.Send("store set Levels" + std::to_string(i) + " 1");
    }
    // Drives with throttle `t` until `pred` holds, then brakes to a standstill.
    template <class P>
    void DriveUntilThenStop(double t, P pred, double limit) {
        game.Send("drive " + std::to_string(t) + " 0");
        ASSERT_TRUE(WaitFor(pred, limit, 1.0 / 60)) << "never got there";
        game.Send(std::string("drive ") + (t > 0 ? "-1" : "1") + " 0");
        ASSERT_TRUE(
            WaitFor([&] { return std::abs(game.Send("vehicle")["speed"].get<double>()) < 0.05; },
                    5.0, 1.0 / 60));
        game.Send("drive 0 0");
        game.Send("wait 0.3");
    }
};

}  // namespace

TEST_F(Bay, EveryLevelShowsItsOwnHintAtTheStartAndOnTheFailedPanel) {
    const auto& levels = content::LoadAllLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EnterLevel(int(i));
        const json level = game.Send("level");
        EXPECT_EQ(level["title"], levels[i].title);
        EXPECT_EQ(level["hint"], levels[i].hint);
        EXPECT_LT(level["time"].get<double>(), 1.0);
        EXPECT_TRUE(Active("HintBanner")) << "shown at the start";
        EXPECT_EQ(Unwrapped(Inspect("HintText")["text"]), levels[i].hint);
        EXPECT_EQ(Inspect("HintTitle")["text"],
                  "Level " + std::to_string(i + 1) + ": " + levels[i].title);
        EXPECT_EQ(Unwrapped(Inspect("HintInFail")["text"]), levels[i].hint);
        const std::string wrapped = Inspect("HintInFail")["text"];
        for (std::size_t at = 0, end; at < wrapped.size(); at = end + 1) {
            end = std::min(wrapped.find('\n', at), wrapped.size());
            EXPECT_LE(end - at, 58u) << "fits the failed panel";
        }
    }
    game.Send("wait 7");
    EXPECT_FALSE(Active("HintBanner")) << "gone after its seconds";
}

TEST_F(Bay, TheFailedPanelCarriesTheHint) {
    EnterLevel(0);
    game.Send("drive 1 1");  // full lock right: into the cones and the fence
    ASSERT_TRUE(WaitFor([&] { return Active("LevelFailed"); }, 15.0, 0.1));
    game.Send("ad close");
    EXPECT_EQ(Unwrapped(Inspect("HintInFail")["text"]), content::LoadAllLevels()[0].hint);
    EXPECT_TRUE(Inspect("HintInFail")["activeInHierarchy"] == true);
    EXPECT_FALSE(Active("BayCue"));
    EXPECT_FALSE(Active("BayMarker"));
    EXPECT_FALSE(Active("HintBanner")) << "the panel is up";

    game.Send("wait 8");
    ASSERT_TRUE(game.Send("click Restart")["ok"]);
    game.Send("wait 0.2");
    EXPECT_TRUE(Active("HintBanner")) << "a fresh start shows the hint again";
    EXPECT_LT(game.Send("level")["time"].get<double>(), 0.5) << "the level's clock starts again";
}

TEST_F(Bay, TheTargetTurnsGreenWhenTheAutopilotParksOverIt) {
    EnterLevel(0);
    auto color = [&] { return Inspect("BayTarget")["material"]["mainColor"]; };
    json c = color();
    EXPECT_GT(c[0].get<double>(), 0.9) << "yellow with no car over it: " << c;
    EXPECT_LT(c[2].get<double>(), 0.3) << c;
    EXPECT_LT(c[3].get<double>(), 1.0) << "drawn see-through";
    EXPECT_EQ(game.Send("level")["inBay"], 0.0);

    ASSERT_TRUE(game.Send("autopilot on")["ok"]);
    ASSERT_TRUE(WaitFor([&] { return game.Send("vehicle")["kinematic"] == true; }, 40.0, 0.1));
    EXPECT_GT(game.Send("level")["inBay"].get<double>(), 0.75);
    c = color();
    EXPECT_LT(c[0].get<double>(), 0.5) << "green with the car over it: " << c;
    EXPECT_GT(c[1].get<double>(), 0.8) << c;
}

TEST_F(Bay, ACarStoppedShortIsToldToPullForwardAndThenWins) {
    EnterLevel(0);
    EXPECT_FALSE(Active("BayCue"));
    // Straight into the bay (z 19 to 25; the finish at 23.8 to 24.4) and stop with the
    // car's nose (half its 3.9 m ahead of its root) a metre or so short of the finish.
    DriveUntilThenStop(
        0.5, [&] { return game.Send("vehicle")["position"][2].get<double>() > 20.0; }, 20.0);
    EXPECT_GT(game.Send("level")["inBay"].get<double>(), 0.8);
    ASSERT_EQ(game.Send("vehicle")["kinematic"], false) << "stopped short of the finish";
    ASSERT_TRUE(Active("BayCue"));
    EXPECT_EQ(Inspect("CueText")["text"], "Pull forward");
    const std::string gap = Inspect("CueDistance")["text"];
    const double nose = game.Send("vehicle")["position"][2].get<double>() + 3.9 / 2;
    EXPECT_NEAR(std::stod(gap), 23.8 - nose, 0.15) << gap;
    EXPECT_FALSE(Active("BayMarker")) << "the bay is in plain sight";

    game.Send("drive 0.4 0");
    ASSERT_TRUE(WaitFor([&] { return game.Send("vehicle")["kinematic"] == true; }, 10.0));
    game.Send("drive 0 0");
    EXPECT_FALSE(Active("BayCue")) << "won: no more cue";
}

TEST_F(Bay, AReversingCarStoppedShortIsToldToBackUp) {
    EnterLevel(6);  // "Back It Up": the bay lies behind the start
    DriveUntilThenStop(
        -0.6, [&] { return game.Send("level")["inBay"].get<double>() > 0.97; }, 25.0);
    ASSERT_EQ(game.Send("vehicle")["kinematic"], false);
    ASSERT_TRUE(Active("BayCue"));
    EXPECT_EQ(Inspect("CueText")["text"], "Back up");
}

TEST_F(Bay, AMarkerPointsToABayOutOfSight) {
    const struct {
        int level;
        bool marker;
        const char* arrow;  // the marker's picture: 4 of 16 points down
        const char* why;
    } cases[] = {
        {0, false, "", "level 1: the bay lies ahead in plain sight"},
        {5, true, "BayArrow4", "level 6: the bay is hidden behind the parked cars of its row"},
        {6, true, "BayArrow4", "level 7: the bay lies right behind the car, outside the view"},
    };
    for (const auto& c : cases) {
        EnterLevel(c.level);
        // While the level's hint is up a marker that would stand on the hint's band waits
        // for it to go (see TheMarkerStepsBackFromTheHintAndNeverOntoTheCar).
        game.Send("wait 1");
        if (Active("BayMarker")) {
            EXPECT_EQ(Inspect("BayMarker")["color"][3], 1.0) << c.why << ": clear of the hint";
        }
        ASSERT_TRUE(WaitFor([&] { return !Active("HintBanner"); }, 10.0, 0.25));
        game.Send("wait 0.5");
        EXPECT_EQ(Active("BayMarker"), c.marker) << c.why;
        if (c.marker) {
            const std::string distance = Inspect("MarkerDistance")["text"];
            EXPECT_GT(std::stoi(distance), 5) << c.why << ": " << distance;
            EXPECT_EQ(Inspect("BayMarker")["sprite"], c.arrow) << c.why;
        }
    }
}

TEST_F(Bay, ATallCarHidingTheBayGetsTheMarkerToo) {
    // The van's roof stands in the chase camera's line to a bay that a hatchback shows in
    // plain sight (level 1): the pin over the bay must come up for it.
    game.Send("store set Vehicles4 1");
    game.Send("store set SelectedCar 4");
    EnterLevel(0);
    ASSERT_EQ(game.Send("vehicle")["name"], "Van");
    ASSERT_TRUE(WaitFor([&] { return !Active("HintBanner"); }, 10.0, 0.25));
    game.Send("wait 0.5");
    EXPECT_TRUE(Active("BayMarker")) << "the bay behind the van's own body is out of sight";
    EXPECT_EQ(Inspect("BayMarker")["sprite"], "BayArrow4") << "a pin pointing down at the bay";
}

TEST_F(Bay, AnAdOverTheLevelsFirstSecondsLeavesTheHintItsTime) {
    // The level button offers an interstitial, which covers the level's opening: the hint's
    // seconds start only once the player can see it.
    ASSERT_EQ(game.Send("load Garage")["ok"], true);
    game.Send("wait 0.2");
    ASSERT_EQ(game.Send("click OnPlay")["ok"], true);
    ASSERT_EQ(game.Send("click LevelButton0")["ok"], true);
    game.Send("wait 1");
    ASSERT_EQ(game.Send("scene")["name"], "GamePlay");
    const json ads = game.Send("ads");
    ASSERT_TRUE(ads["interstitial"]["showing"] == true || ads["rewarded"]["showing"] == true ||
                ads["video"]["showing"] == true)
        << "the level button's interstitial covers the start: " << ads.dump();
    game.Send("wait 9");  // longer than the hint's seconds, all under the ad
    ASSERT_EQ(game.Send("ad close")["ok"], true);
    game.Send("frames 2");
    EXPECT_TRUE(Active("HintBanner")) << "the hint comes up when the ad goes";
    game.Send("wait 7.5");
    EXPECT_FALSE(Active("HintBanner")) << "and goes after its own seconds on view";
}

TEST_F(Bay, TheMarkerStepsBackFromTheHintAndNeverOntoTheCar) {
    // The top-down view of level 1 has the bay beyond the top of the view: the marker
    // points to it from the top of the clear part of the view, which the hint's band
    // crosses for the level's first seconds. There it must neither cover the hint's words
    // nor move down over the car (the headless screen is 1920x1080: design px are window
    // px).
    EnterLevel(0);
    ASSERT_EQ(game.Send("camera top")["ok"], true);
    const auto rectOf = [&](const char* name) {
        return Inspect(name)["rect"].get<std::vector<double>>();
    };
    const auto overlap = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
    };
    // The car's middle on screen, and whether the marker covers it.
    const auto overCar = [&](const std::vector<double>& marker) {
        const json car = game.Send("vehicle")["position"];
        const json at = game.Send("sight " + std::to_string(car[0].get<double>()) + " " +
                                  std::to_string(car[1].get<double>()) + " " +
                                  std::to_string(car[2].get<double>()))["screenPoint"];
        const double x = at[0], y = at[1];
        return x >= marker[0] && x <= marker[0] + marker[2] && y >= marker[1] &&
               y <= marker[1] + marker[3];
    };
    int looks = 0;
    while (Active("HintBanner") && looks < 40) {
        ++looks;
        if (Active("BayMarker")) {
            const std::vector<double> marker = rectOf("BayMarker");
            EXPECT_FALSE(overlap(marker, rectOf("HintBanner")))
                << "the marker over the hint's words at look " << looks;
            EXPECT_FALSE(overCar(marker)) << "the marker over the car at look " << looks;
        }
        game.Send("wait 0.25");
    }
    ASSERT_GT(looks, 20) << "the hint was up for its seconds";
    ASSERT_FALSE(Active("HintBanner"));

    // Once the hint has gone, the marker comes back at the top of the view, whole.
    game.Send("wait 0.5");
    ASSERT_TRUE(Active("BayMarker"));
    EXPECT_EQ(Inspect("BayMarker")["color"][3], 1.0) << "faded in";
    EXPECT_EQ(Inspect("MarkerLetter")["color"][3], 1.0);
    EXPECT_FALSE(overCar(rectOf("BayMarker")));
    EXPECT_LT(rectOf("BayMarker")[1], 400.0) << "at the top of the view, pointing ahead";
}
