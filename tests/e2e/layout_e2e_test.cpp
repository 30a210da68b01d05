// The screen's layout through the console: `window` sets the shape the UI lays out for,
// `ui` reports what the player can touch and where, and no two of those overlap or sit
// under a shown ad at any window shape, on every screen of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

// The element named `name`, or `name#k` where several objects carry the name.
const json* FindElement(const json& ui, const std::string& name) {
    for (const json& e : ui["elements"]) {
        const std::string n = e["name"];
        if (n == name || n.rfind(name + "#", 0) == 0)
            return &e;
    }
    return nullptr;
}

}  // namespace

TEST(UiCommand, ReportsElementsInWindowPixelsAndFollowsTheWindow) {
    TempDir dir;
    GameProcess game(dir.path());
    EXPECT_EQ(game.Send("window")["size"], json::array({1920, 1080})) << "headless default";
    for (const char* bad : {"window 0 600", "window 800", "window 800 x", "window -5 600",
                            "window 100000 600", "window 800 600 1"})
        EXPECT_FALSE(game.Send(bad)["ok"]) << bad;
    EXPECT_EQ(game.Send("window")["size"], json::array({1920, 1080}))
        << "a refused size changes nothing";
    game.Send("wait 3.5");

    json ui = game.Send("ui");
    ASSERT_TRUE(ui["ok"]);
    const json* play = FindElement(ui, "Play");
    ASSERT_NE(play, nullptr) << ui.dump();
    EXPECT_EQ((*play)["kind"], "button");
    // 420x130 design px, 50 px above the bottom centre of the 1920x1080 design screen.
    EXPECT_EQ((*play)["rect"], json::array({750, 900, 420, 130}));
    const json* banner = FindElement(ui, "Banner");
    ASSERT_NE(banner, nullptr) << "the garage's banner is shown";
    EXPECT_EQ((*banner)["kind"], "ad");

    EXPECT_EQ(game.Send("window 1280 720")["size"], json::array({1280, 720}));
    ui = game.Send("ui");
    EXPECT_EQ(ui["size"], json::array({1280, 720}));
    play = FindElement(ui, "Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ((*play)["rect"], json::array({500, 600, 280, 86.7}));

    // Hidden under the level grid's full-screen panel: the showroom's buttons are gone.
    game.Send("click OnPlay");
    ui = game.Send("ui");
    EXPECT_EQ(FindElement(ui, "Play"), nullptr);
    EXPECT_NE(FindElement(ui, "LevelButton0"), nullptr);

    // A full-screen ad covers everything: only the ad and its close control are there.
    game.Send("click LevelButton0");
    ui = game.Send("ui");
    ASSERT_EQ(ui["elements"].size(), 2u) << ui.dump();
    EXPECT_EQ(ui["elements"][0]["name"], "Interstitial");
    EXPECT_EQ(ui["elements"][0]["rect"], json::array({0, 0, 1280, 720}));
    EXPECT_EQ(ui["elements"][1]["name"], "AdClose");
    EXPECT_EQ(ui["overlaps"], json::array()) << "an ad's own controls are part of it";
}

namespace {

struct WindowShape {
    const char* name;
    int w, h;
};

// A desktop window, a full HD screen, an old 4:3 monitor, a long phone held sideways and
// the same phone held upright.
const WindowShape kShapes[] = {
    {"Desktop1280x720", 1280, 720},        {"FullHd1920x1080", 1920, 1080},
    {"Classic800x600", 800, 600},          {"PhoneSideways2400x1080", 2400, 1080},
    {"PhoneUpright1080x2400", 1080, 2400},
};

class EveryScreen : public ::testing::TestWithParam<WindowShape> {
  protected:
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "11"}};
    std::vector<std::string> seen;  // the states checked, in order

    json Send(const std::string& line) { return game.Send(line); }

    // The screen as it is now: nothing overlaps, nothing leaves the window, and the
    // elements that make this state (`expected`) are there.
    void Check(const std::string& state, std::initializer_list<const char*> expected) {
        SCOPED_TRACE(state);
        seen.push_back(state);
        const json ui = Send("ui");
        ASSERT_TRUE(ui["ok"]) << ui.dump();
        EXPECT_EQ(ui["size"], json::array({GetParam().w, GetParam().h}));
        EXPECT_EQ(ui["overlaps"], json::array()) << ui["elements"].dump();
        EXPECT_EQ(ui["outside"], json::array()) << ui["elements"].dump();
        for (const char* name : expected)
            EXPECT_NE(FindElement(ui, name), nullptr) << name << " missing: " << ui.dump();
    }
    bool AdShowing() {
        const json ads = Send("ads");
        return ads["interstitial"]["showing"] == true || ads["rewarded"]["showing"] == true ||
               ads["video"]["showing"] == true;
    }
    // The driving screen and the editor: every button and control is at least 110 design px
    // on each side
    // (the screen's rule for touch), in window px at this window's scale.
    void CheckTouchSizes(const std::string& state) {
        SCOPED_TRACE(state);
        const WindowShape shape = GetParam();
        const bool portrait = shape.h > shape.w;
        const float scale = std::min(float(shape.w) / (portrait ? 1080.0f : 1920.0f),
                                     float(shape.h) / (portrait ? 1920.0f : 1080.0f));
        const json ui = Send("ui");
        for (const json& e : ui["elements"]) {
            if (e["kind"] == "ad")
                continue;  // an ad's size is the ad network's, not a control of the game
            const float w = e["rect"][2], h = e["rect"][3];
            EXPECT_GE(std::min(w, h) + 0.5f, 110.0f * scale) << e.dump();
        }
    }
    // The full-screen ad on show (a still, a rewarded still or a video), checked, then
    // answered as a player would.
    void CheckFullScreenAd(const std::string& state) {
        ASSERT_TRUE(WaitFor([&] { return AdShowing(); }, 2.0, 0.25)) << state << ": no ad";
        const json ads = Send("ads");
        if (ads["video"]["showing"] == true) {
            Check(state + ", video", {"VideoAd"});
            EXPECT_TRUE(Send("ad finish")["ok"]);
        } else if (ads["rewarded"]["showing"] == true) {
            Check(state + ", rewarded", {"RewardedAd"});
            EXPECT_TRUE(Send("ad earn")["ok"]);
        } else {
            ASSERT_EQ(ads["interstitial"]["showing"], true) << state << ": " << ads.dump();
            Check(state + ", interstitial", {"Interstitial", "AdClose"});
            EXPECT_TRUE(Send("ad close")["ok"]);
        }
    }
    template <class P>
    bool WaitFor(P pred, double limit, double step) {
        for (double t = 0; t < limit; t += step) {
            if (pred())
                return true;
            Send("wait " + std::to_string(step));
        }
        return pred();
    }
    // From the garage into level `button` through the grid, with the scheme `scheme`.
    void EnterLevel(int scheme, int button) {
        ASSERT_TRUE(Send("click SetControls" + std::to_string(scheme))["ok"]);
        ASSERT_TRUE(Send("click OnPlay")["ok"]);
        ASSERT_TRUE(Send("click LevelButton" + std::to_string(button))["ok"]);
        CheckFullScreenAd("level button");
        ASSERT_TRUE(WaitFor([&] { return Send("scene")["name"] == "GamePlay"; }, 5.0, 0.5));
        Send("wait 0.5");
        AnswerLateAd("level start");
    }
    // An ad that comes up a moment after a scene starts (one whose show waited for the
    // screen) is checked and answered too.
    void AnswerLateAd(const std::string& state) {
        if (AdShowing())
            CheckFullScreenAd(state + ", late ad");
    }
    // Home from the panel on show, or through the pause panel while driving.
    void BackToGarage() {
        if (!Send("click OnHome")["ok"]) {
            ASSERT_TRUE(Send("click OnPause")["ok"]);
            if (AdShowing())
                CheckFullScreenAd("pause again");
            ASSERT_TRUE(Send("click OnHome")["ok"]) << Send("ads").dump();
        }
        ASSERT_TRUE(WaitFor([&] { return Send("scene")["name"] == "Garage"; }, 5.0, 0.5));
        Send("wait 0.5");
        AnswerLateAd("garage");
    }
};

}  // namespace

// Walks every screen state at the window shape: the garage, the shop, the level grid,
// driving with each control scheme, pause, level complete, level failed, and every ad
// on show (banner, rectangle, interstitial, rewarded video).
TEST_P(EveryScreen, NothingOverlapsOrSitsUnderAnAd) {
    const WindowShape shape = GetParam();
    ASSERT_EQ(Send("window " + std::to_string(shape.w) + " " + std::to_string(shape.h))["size"],
              json::array({shape.w, shape.h}));
    Send("wait 3.5");
    Send("store set Levels1 1");  // level 2 open, for the failed panel's skip
    Check("garage", {"Play", "OnPlay", "Customize", "Prev", "Next", "SetControls0",
                     "OpenControlSettings", "OpenEditor", "Banner"});
    ASSERT_TRUE(Send("click OpenControlSettings")["ok"]);
    Check("controls' settings",
          {"LowerSteerSensitivity", "RaiseSteerReturn", "CalibrateTilt", "ToggleLeftHanded",
           "ToggleAutoReverse", "CloseControlSettings", "Banner"});
    ASSERT_TRUE(Send("click CloseControlSettings")["ok"]);

    ASSERT_TRUE(Send("click Customize")["ok"]);
    Check("shop", {"SpawnColor", "SpawnRims", "NumberInput", "OnClickRewardCoinInStore", "Banner"});
    ASSERT_TRUE(Send("click SpawnRims")["ok"]);
    Send("frames 1");
    Check("shop, rims", {"Item0", "Customize"});
    ASSERT_TRUE(Send("click OnClickRewardCoinInStore")["ok"]);
    CheckFullScreenAd("store coins");
    ASSERT_TRUE(Send("click Customize")["ok"]);
    ASSERT_TRUE(Send("click OnPlay")["ok"]);
    Check("level grid", {"Back", "LevelButton0", "LevelButton1", "ShowLevelPage0", "ShowLevelPage1",
                         "NextLevelPage"});
    ASSERT_TRUE(Send("click NextLevelPage")["ok"]);
    Check("level grid, second page", {"Back", "LevelButton20", "PrevLevelPage", "ShowLevelPage1"});
    ASSERT_TRUE(Send("click ShowLevelPage0")["ok"]);
    ASSERT_TRUE(Send("click Back")["ok"]);

    // The level editor: its palette and buttons, touch-sized, and the lot drawn in the room
    // they leave (each corner of the fence in the window, under no control).
    ASSERT_TRUE(Send("click OpenEditor")["ok"]);
    ASSERT_TRUE(WaitFor([&] { return Send("scene")["name"] == "Editor"; }, 5.0, 0.5));
    Send("wait 0.5");
    ASSERT_TRUE(Send("click PickKind4")["ok"]);
    Check("editor", {"OnBack", "NextSetting", "PickKind0", "PickKind7", "PickSpawn", "PickBay",
                     "PickFinish", "RotateSelection", "DeleteSelection", "OnCheck", "OnTestDrive",
                     "LevelName", "OnSave", "OnNew", "Banner"});
    CheckTouchSizes("editor");
    {
        const json ui = Send("ui");
        const json draft = Send("editor show");
        ASSERT_TRUE(draft["ok"]) << draft.dump();
        const std::vector<float> lo = draft["draft"]["lot"]["min"].get<std::vector<float>>();
        const std::vector<float> hi = draft["draft"]["lot"]["max"].get<std::vector<float>>();
        for (const auto& [x, z] : {std::pair{lo[0], lo[1]}, std::pair{lo[0], hi[1]},
                                   std::pair{hi[0], lo[1]}, std::pair{hi[0], hi[1]}}) {
            const json at =
                Send("sight " + std::to_string(x) + " 0 " + std::to_string(z))["screenPoint"];
            const float px = at[0], py = at[1];
            EXPECT_TRUE(px > 0 && py > 0 && px < float(shape.w) && py < float(shape.h))
                << "lot corner " << x << ", " << z << " at " << at.dump();
            for (const json& e : ui["elements"]) {
                const float ex = e["rect"][0], ey = e["rect"][1], ew = e["rect"][2],
                            eh = e["rect"][3];
                EXPECT_FALSE(px >= ex && px <= ex + ew && py >= ey && py <= ey + eh)
                    << "lot corner " << x << ", " << z << " under " << e.dump();
            }
        }
    }
    ASSERT_TRUE(Send("click OnBack")["ok"]);
    ASSERT_TRUE(WaitFor([&] { return Send("scene")["name"] == "Garage"; }, 5.0, 0.5));
    Send("wait 0.5");
    AnswerLateAd("back from the editor");

    // Touch buttons: pause with its ads.
    EnterLevel(0, 0);
    Check("driving, buttons", {"OnPause", "NextView", "SteerLeft", "SteerRight", "Gas", "Brake",
                               "ChangeGear0", "ChangeGear2"});
    ASSERT_TRUE(Send("click OnPause")["ok"]);
    CheckFullScreenAd("pause");
    Check("paused", {"OnResume", "ToggleNorthUp", "OpenControlSettings", "MediumRectangle"});
    // Left-handed, from the pause panel's settings: the controls mirrored.
    ASSERT_TRUE(Send("click OpenControlSettings")["ok"]);
    Check("paused, controls' settings",
          {"RaiseCameraDistance", "ToggleLeftHanded", "CloseControlSettings", "MediumRectangle"});
    ASSERT_TRUE(Send("click ToggleLeftHanded")["ok"]);
    ASSERT_TRUE(Send("click CloseControlSettings")["ok"]);
    ASSERT_TRUE(Send("click OnResume")["ok"]);
    Check("driving, buttons, left-handed", {"OnPause", "NextView", "SteerLeft", "SteerRight", "Gas",
                                            "Brake", "ChangeGear0", "ChangeGear2"});
    CheckTouchSizes("driving, buttons, left-handed");
    ASSERT_TRUE(Send("controls leftHanded off")["ok"]);
    BackToGarage();

    // Tilt: the level failed, with its ads and the skip video.
    EnterLevel(2, 1);
    Check("driving, tilt", {"OnPause", "NextView", "Gas", "Brake", "ChangeGear1"});
    CheckTouchSizes("driving, tilt");
    Send("drive 1 0.7");
    ASSERT_TRUE(WaitFor([&] { return AdShowing(); }, 8.0, 0.25)) << "the car hits something";
    Send("drive 0 0");
    CheckFullScreenAd("failed");
    Check("level failed", {"OnClickLevelSkip", "Banner", "MediumRectangle"});
    ASSERT_TRUE(Send("click OnClickLevelSkip")["ok"]);
    CheckFullScreenAd("level skip");
    Send("wait 0.5");
    BackToGarage();

    // Steering wheel: level 1 won, with its ads and the double-coins video.
    EnterLevel(1, 0);
    Check("driving, wheel", {"OnPause", "NextView", "SteeringWheel", "Gas", "Brake"});
    CheckTouchSizes("driving, wheel");
    Send("drive 1 0");
    ASSERT_TRUE(WaitFor([&] { return Send("vehicle")["kinematic"] == true; }, 15.0, 0.25))
        << "the car reaches the finish";
    Send("drive 0 0");
    Check("win sequence", {"OnPause"});
    ASSERT_TRUE(WaitFor([&] { return AdShowing(); }, 12.0, 0.5)) << "the win's ad";
    CheckFullScreenAd("complete");
    Check("level complete", {"OnNext", "OnClickDoubleCoins", "Banner", "MediumRectangle"});
    ASSERT_TRUE(Send("click OnClickDoubleCoins")["ok"]);
    CheckFullScreenAd("double coins");
    Check("level complete, paid", {"OnNext"});

    // An interstitial and a rewarded ad (a video, or the rewarded still when no video is
    // ready) were among the screens checked.
    auto seenAny = [&](std::initializer_list<const char*> kinds) {
        for (const std::string& state : seen)
            for (const char* kind : kinds)
                if (state.find(kind) != std::string::npos)
                    return true;
        return false;
    };
    EXPECT_TRUE(seenAny({", interstitial"}));
    EXPECT_TRUE(seenAny({", video", ", rewarded"}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryScreen, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The garage's browse arrows never lie over the car on show: every car, at every window
// shape (a 4:3 screen among them), at a few moments of the showroom camera's orbit.
TEST(ShowroomLayout, TheBrowseArrowsNeverCoverTheCar) {
    const WindowShape shapes[] = {
        {"Desktop", 1280, 720},   {"FourByThree", 960, 720}, {"Classic", 800, 600},
        {"Sideways", 2400, 1080}, {"Upright", 1080, 2400},
    };
    for (const WindowShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        TempDir dir;
        GameProcess game(dir.path(), {"--seed", "4"});
        game.Send("window " + std::to_string(shape.w) + " " + std::to_string(shape.h));
        game.Send("wait 3.5");
        for (int car = 0; car < 6; ++car) {
            for (int moment = 0; moment < 3; ++moment) {
                SCOPED_TRACE("car " + std::to_string(car) + ", moment " + std::to_string(moment));
                const json sight = game.Send("sight VehicleSpawnPoint");
                ASSERT_TRUE(sight.contains("screenRect")) << sight.dump();
                const json ui = game.Send("ui");
                const std::vector<float> c = sight["screenRect"].get<std::vector<float>>();
                for (const char* arrow : {"Prev", "Next"}) {
                    const json* e = FindElement(ui, arrow);
                    ASSERT_NE(e, nullptr) << arrow;
                    const std::vector<float> r = (*e)["rect"].get<std::vector<float>>();
                    const bool apart = r[0] + r[2] <= c[0] || c[0] + c[2] <= r[0] ||
                                       r[1] + r[3] <= c[1] || c[1] + c[3] <= r[1];
                    EXPECT_TRUE(apart) << arrow << " " << (*e)["rect"].dump() << " over the car "
                                       << sight["screenRect"].dump();
                }
                game.Send("wait 1.5");
            }
            ASSERT_TRUE(game.Send("click Next")["ok"]);
            game.Send("frames 2");
        }
    }
}

// The level grid on a taller screen than its orientation's smallest (a 4:3 window, a long
// phone upright): the extra height is shared above and below the grid, so it sits in the
// middle rather than high up over an empty band. Measured in design px, the room above
// the page tabs less the room below the lowest cell or arrow is the same at every shape
// of an orientation.
TEST(LevelGridLayout, ATallerScreenCentresTheGrid) {
    const struct {
        WindowShape shape;
        bool portrait;
    } shapes[] = {
        {kShapes[0], false},
        {kShapes[1], false},
        {kShapes[2], false},
        {kShapes[3], false},
        {{"Upright1080x1920", 1080, 1920}, true},
        {kShapes[4], true},
    };
    double firstOf[2] = {0, 0};
    bool seenOf[2] = {false, false};
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "3"});
    game.Send("wait 3.5");
    ASSERT_TRUE(game.Send("click OnPlay")["ok"]);
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.shape.name);
        game.Send("window " + std::to_string(c.shape.w) + " " + std::to_string(c.shape.h));
        game.Send("frames 1");
        const json ui = game.Send("ui");
        const double scale = std::min(c.shape.w / (c.portrait ? 1080.0 : 1920.0),
                                      c.shape.h / (c.portrait ? 1920.0 : 1080.0));
        const json* tab = FindElement(ui, "ShowLevelPage0");
        ASSERT_NE(tab, nullptr) << ui.dump();
        double lowest = 0;
        for (const json& e : ui["elements"]) {
            const std::string n = e["name"];
            if (n.rfind("LevelButton", 0) == 0 || n.find("LevelPage") != std::string::npos)
                lowest = std::max(lowest, e["rect"][1].get<double>() + e["rect"][3].get<double>());
        }
        const double above = (*tab)["rect"][1].get<double>() / scale;
        const double below = (c.shape.h - lowest) / scale;
        const int o = c.portrait ? 1 : 0;
        if (!seenOf[o]) {
            firstOf[o] = above - below;
            seenOf[o] = true;
        }
        EXPECT_NEAR(above - below, firstOf[o], 2.0)
            << "room above the tabs " << above << ", below the grid " << below;
        EXPECT_EQ(ui["overlaps"], json::array());
        EXPECT_EQ(ui["outside"], json::array());
    }
}

// The cards as a player reads them, landscape and upright: the Controls card hides what is
// under it (it opens over the pause card too) and its rows' controls start on one line and
// end on another in each column, whatever their kind (a switch, - value +, Level now); the
// pause card's buttons under Resume, its switches among them, are in one size of type.
TEST(CardLayout, TheControlsRowsLineUpAndThePauseCardsTypeIsEven) {
    const WindowShape shapes[] = {kShapes[0], {"Upright1080x1920", 1080, 1920}};
    for (const WindowShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const bool portrait = shape.h > shape.w;
        TempDir dir;
        GameProcess game(dir.path(), {"--seed", "5"});
        game.Send("window " + std::to_string(shape.w) + " " + std::to_string(shape.h));
        game.Send("wait 3.5");
        // The rows' first and last controls, by column: their left and right edges.
        const auto checkControls = [&](const std::string& where) {
            SCOPED_TRACE(where);
            EXPECT_EQ(game.Send("inspect ControlSettingsCard")["color"][3], 1.0) << "opaque";
            const json ui = game.Send("ui");
            std::vector<double> lefts, rights;
            auto edges = [&](const char* name, bool first, bool last) {
                const json* e = FindElement(ui, name);
                ASSERT_NE(e, nullptr) << name << ": " << ui.dump();
                const double x = (*e)["rect"][0], w = (*e)["rect"][2];
                if (first)
                    lefts.push_back(x);
                if (last)
                    rights.push_back(x + w);
            };
            for (const char* key :
                 {"SteerSensitivity", "SteerReturn", "TiltDeadZone", "CameraDistance"}) {
                edges(("Lower" + std::string(key)).c_str(), true, false);
                edges(("Raise" + std::string(key)).c_str(), false, true);
            }
            edges("ToggleLeftHanded", true, true);
            edges("ToggleAutoReverse", true, true);
            edges("CalibrateTilt", true, false);
            if (!portrait)
                edges("CloseControlSettings", true, true);  // upright it stands under the rows
            const auto columns = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                int n = v.empty() ? 0 : 1;
                for (std::size_t i = 1; i < v.size(); ++i)
                    n += v[i] - v[i - 1] > 0.75 ? 1 : 0;  // within rounding of one line
                return n;
            };
            const int wanted = portrait ? 1 : 2;
            EXPECT_EQ(columns(lefts), wanted) << "left edges " << json(lefts).dump();
            EXPECT_EQ(columns(rights), wanted) << "right edges " << json(rights).dump();
            EXPECT_EQ(ui["overlaps"], json::array());
        };

        ASSERT_TRUE(game.Send("click OpenControlSettings")["ok"]);
        checkControls("from the garage");
        ASSERT_TRUE(game.Send("click CloseControlSettings")["ok"]);

        ASSERT_TRUE(game.Send("click OnPlay")["ok"]);
        ASSERT_TRUE(game.Send("click LevelButton0")["ok"]);
        game.Send("ad close");
        game.Send("wait 1");
        ASSERT_EQ(game.Send("scene")["name"], "GamePlay");
        ASSERT_TRUE(game.Send("click OnPause")["ok"]);
        game.Send("ad close");
        game.Send("frames 1");
        std::vector<double> sizes;
        for (const char* button : {"Restart", "OnHome", "OnClickShowMeVideo", "ToggleGhost",
                                   "ToggleNorthUp", "ToggleSensors", "OpenControlSettings"}) {
            const json caption =
                game.Send("inspect PausePanelCard/" + std::string(button) + "/Caption");
            ASSERT_TRUE(caption.contains("fontSize")) << button << ": " << caption.dump();
            sizes.push_back(caption["fontSize"]);
        }
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), sizes.front()), long(sizes.size()))
            << json(sizes).dump();
        ASSERT_TRUE(game.Send("click OpenControlSettings")["ok"]);
        checkControls("over the pause card");
    }
}
