// The driving aids through the console, entered the player's way (the garage's level
// grid): the driving views and their button, the chase view's swing when reversing, the
// rear camera's picture and guide lines, and the parking sensors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

struct V3 {
    float x, y, z;
};
V3 Vec(const json& a) {
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}
float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Flat(V3 a) {
    const float l = std::sqrt(a.x * a.x + a.z * a.z);
    return l > 1e-6f ? V3{a.x / l, 0.0f, a.z / l} : V3{0, 0, 0};
}

struct DrivingAids : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "7"}};

    json Send(const std::string& line) { return game.Send(line); }
    bool AdShowing() {
        const json ads = Send("ads");
        return ads["interstitial"]["showing"] == true || ads["rewarded"]["showing"] == true ||
               ads["video"]["showing"] == true;
    }
    void CloseAd() {
        if (AdShowing())
            Send("ad close");
    }
    // From the garage into the first level through the grid, as a player does (first
    // clicking `garageButton` in the garage, when given).
    void EnterLevelOne(const char* garageButton = nullptr) {
        Send("wait 3.2");
        if (garageButton) {
            ASSERT_TRUE(Send(std::string("click ") + garageButton)["ok"]) << garageButton;
        }
        ASSERT_TRUE(Send("click OnPlay")["ok"]);
        ASSERT_TRUE(Send("click LevelButton0")["ok"]);
        CloseAd();
        for (int i = 0; i < 20 && Send("scene")["name"] != "GamePlay"; ++i)
            Send("wait 0.25");
        ASSERT_EQ(Send("scene")["name"], "GamePlay");
        Send("wait 1");
        CloseAd();
    }
    V3 CarPosition() { return Vec(Send("vehicle")["position"]); }
    // The car's heading on the ground, as the driver's view sees it.
    V3 CarForward() {
        const std::string was = Send("camera")["view"];
        Send("camera driver");
        Send("wait 1");
        const V3 f = Flat(Vec(Send("camera")["forward"]));
        Send("camera " + was);
        return f;
    }
};

}  // namespace

TEST_F(DrivingAids, TheViewButtonCyclesTheViewsAndTheChoiceIsKept) {
    EnterLevelOne();
    json cam = Send("camera");
    ASSERT_TRUE(cam["ok"]) << cam.dump();
    EXPECT_EQ(cam["view"], "chase");
    EXPECT_EQ(cam["reverseView"], false);

    // The button, the console's `next` and the button again: chase → top → driver → chase.
    const struct {
        const char* press;
        const char* view;
    } kSteps[] = {{"click NextView", "top"},
                  {"camera next", "driver"},
                  {"click NextView", "chase"},
                  {"camera next", "top"}};
    for (const auto& step : kSteps) {
        EXPECT_TRUE(Send(step.press)["ok"]) << step.press;
        EXPECT_EQ(Send("camera")["view"], step.view) << step.press;
    }
    EXPECT_EQ(Send("store get CameraView")["value"], 1);
    for (const char* bad : {"camera sideways", "camera top now", "camera NEXT"})
        EXPECT_FALSE(Send(bad)["ok"]) << bad;
    EXPECT_EQ(Send("camera")["view"], "top") << "a refused view changes nothing";

    // A restart (and so the next level) opens in the view the player left.
    Send("camera driver");
    ASSERT_TRUE(Send("click OnPause")["ok"]);
    CloseAd();
    ASSERT_TRUE(Send("click Restart")["ok"]);
    CloseAd();
    Send("wait 1");
    CloseAd();
    EXPECT_EQ(Send("camera")["view"], "driver");
}

TEST_F(DrivingAids, TopViewLooksStraightDownNorthUpOrCarUp) {
    EnterLevelOne();
    // Turn the car a good way off the level's +Z first.
    Send("drive 0.6 1");
    Send("wait 1.2");
    Send("drive -1 0");
    Send("wait 1");
    Send("drive 0 0");
    Send("wait 0.5");
    const V3 heading = CarForward();
    ASSERT_LT(std::fabs(heading.z), 0.97f) << "the car turned";

    Send("camera top");
    Send("wait 2");
    json cam = Send("camera");
    const V3 car = CarPosition(), lens = Vec(cam["position"]);
    EXPECT_NEAR(lens.x, car.x, 0.3f);
    EXPECT_NEAR(lens.z, car.z, 0.3f);
    EXPECT_NEAR(lens.y - car.y, 16.0f, 0.3f);
    EXPECT_LT(Vec(cam["forward"]).y, -0.99f) << "straight down";
    EXPECT_EQ(cam["northUp"], false) << "car-up until the player chooses";
    EXPECT_GT(Dot(Flat(Vec(cam["up"])), heading), 0.98f) << "the car's nose at the top";

    // The pause panel's setting turns it north-up (and back), and it is kept.
    ASSERT_TRUE(Send("click OnPause")["ok"]);
    CloseAd();
    EXPECT_EQ(Send("inspect ToggleNorthUp/Caption")["text"], "Top view: car up");
    ASSERT_TRUE(Send("click ToggleNorthUp")["ok"]);
    EXPECT_EQ(Send("inspect ToggleNorthUp/Caption")["text"], "Top view: north up");
    ASSERT_TRUE(Send("click OnResume")["ok"]);
    Send("wait 2");
    cam = Send("camera");
    EXPECT_EQ(cam["northUp"], true);
    EXPECT_GT(Vec(cam["up"]).z, 0.99f) << "the level's +Z at the top";
    EXPECT_EQ(Send("store get TopViewNorthUp")["value"], 1);
}

TEST_F(DrivingAids, DriverViewSitsInTheCarLookingAhead) {
    EnterLevelOne();
    Send("camera driver");
    Send("wait 1");
    const json cam = Send("camera");
    const V3 car = CarPosition(), lens = Vec(cam["position"]);
    const float along = std::hypot(lens.x - car.x, lens.z - car.z);
    EXPECT_LT(along, 1.0f) << "in the cab, not behind the car";
    EXPECT_GT(lens.y - car.y, 0.8f);
    EXPECT_LT(lens.y - car.y, 1.6f) << "under the roof";
    const V3 f = Vec(cam["forward"]);
    EXPECT_LT(f.y, 0.0f) << "a little down, over the bonnet";
    EXPECT_GT(f.y, -0.3f);
    // Driving on, the view stays in the seat.
    Send("drive 0.5 0");
    Send("wait 1.5");
    const V3 later = Vec(Send("camera")["position"]), moved = CarPosition();
    EXPECT_LT(std::hypot(later.x - moved.x, later.z - moved.z), 1.0f);
    Send("drive 0 0");
}

TEST_F(DrivingAids, ReversingSwingsTheChaseViewRoundAndBack) {
    EnterLevelOne();
    const V3 heading = CarForward();
    Send("drive -1 0");  // brake at a stop: reverse after a moment
    Send("wait 0.2");
    EXPECT_EQ(Send("camera")["reverseView"], false) << "not yet in reverse";
    Send("wait 0.5");
    json cam = Send("camera");
    EXPECT_EQ(cam["reverseView"], true);
    const float early = cam["swing"];
    EXPECT_LT(early, 0.9f) << "a swing, not a cut";
    Send("wait 1.5");
    cam = Send("camera");
    EXPECT_GT(cam["swing"].get<float>(), 0.95f);
    const V3 lens = Vec(cam["position"]), car = CarPosition();
    EXPECT_GT(Dot({lens.x - car.x, 0, lens.z - car.z}, heading), 2.0f) << "ahead of the nose";
    EXPECT_LT(Dot(Flat(Vec(cam["forward"])), heading), -0.9f) << "looking back past the tail";

    // The gas at a stop in reverse: forward again, and the view swings back behind.
    Send("drive 0 0");
    Send("wait 1");
    Send("drive 1 0");
    Send("wait 0.6");
    Send("drive 0 0");
    Send("wait 2");
    cam = Send("camera");
    EXPECT_EQ(cam["reverseView"], false);
    EXPECT_LT(cam["swing"].get<float>(), 0.05f);
    EXPECT_GT(Dot(Flat(Vec(cam["forward"])), heading), 0.9f);
}

TEST_F(DrivingAids, TheWinSequenceKeepsItsOwnCameraAndHidesTheViewButton) {
    EnterLevelOne();
    EXPECT_EQ(Send("inspect NextView")["active"], true);
    Send("drive 1 0");
    for (int i = 0; i < 150 && Send("vehicle")["kinematic"] != true; ++i)
        Send("wait 0.1");
    Send("drive 0 0");
    ASSERT_EQ(Send("vehicle")["kinematic"], true) << "the car reaches the finish";
    Send("wait 0.2");
    EXPECT_EQ(Send("inspect NextView")["active"], false);
    EXPECT_FALSE(Send("click NextView")["ok"]);
    EXPECT_EQ(Send("inspect DrivingCamera")["active"], false);
    EXPECT_EQ(Send("inspect WinCamera")["active"], true);
}

TEST_F(DrivingAids, ReversingShowsTheRearPictureWithGuidesThatBendWithTheSteering) {
    EnterLevelOne();
    EXPECT_EQ(Send("inspect RearView")["active"], false) << "hidden while driving forwards";
    EXPECT_EQ(Send("inspect RearCamera")["active"], false);
    const V3 car0 = CarPosition();
    Send("drive -1 0");
    Send("wait 0.8");
    Send("drive 0 0");  // in reverse, rolling back a little
    Send("wait 0.5");
    ASSERT_EQ(Send("camera")["reverseView"], true);
    EXPECT_EQ(Send("inspect RearView")["active"], true);
    const json lens = Send("inspect RearCamera");
    EXPECT_EQ(lens["active"], true);
    const V3 car = CarPosition(), at = Vec(lens["worldPosition"]);
    EXPECT_LT(at.z, car.z - 1.5f) << "on the tail (the car faces +Z here)";
    EXPECT_GT(at.y, car.y + 0.4f);
    ASSERT_LT(car.z, car0.z) << "it backed";

    // The last point of each predicted track, ahead of the straight lines or bent.
    auto trackEnds = [&] {
        const V3 l = Vec(Send("inspect PathL11")["worldPosition"]);
        const V3 r = Vec(Send("inspect PathR11")["worldPosition"]);
        const V3 c = CarPosition();
        return std::pair{V3{l.x - c.x, l.y - c.y, l.z - c.z}, V3{r.x - c.x, r.y - c.y, r.z - c.z}};
    };
    auto [left, right] = trackEnds();
    EXPECT_LT(left.x, -0.5f);
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(left.x, -right.x, 0.1f) << "wheels straight: straight back";
    EXPECT_LT(left.z, -4.0f) << "metres behind the car";
    // Steering right while standing in reverse: the tracks bend right (+X here).
    Send("drive 0 1");
    Send("wait 1");
    auto [bentLeft, bentRight] = trackEnds();
    EXPECT_GT(bentLeft.x, left.x + 0.5f);
    EXPECT_GT(bentRight.x, right.x + 0.5f);

    // Forwards again: the picture, the lens and the lines go.
    Send("drive 1 0");
    Send("wait 1.5");
    Send("drive 0 0");
    EXPECT_EQ(Send("camera")["reverseView"], false);
    EXPECT_EQ(Send("inspect RearView")["active"], false);
    EXPECT_EQ(Send("inspect ReversingGuides")["active"], false);
}

namespace {

// What the sensors' own source played since the last `audio`.
std::vector<std::string> SensorClips(GameProcess& game) {
    std::vector<std::string> clips;
    const json report = game.Send("audio");
    for (const json& s : report["sources"])
        if (s["object"] == "ParkingSensors")
            for (const json& c : s["played"])
                clips.push_back(c.get<std::string>());
    return clips;
}

}  // namespace

TEST_F(DrivingAids, BackingTowardsTheFenceTheRearGapShrinksAndTheBeepQuickensToATone) {
    EnterLevelOne();
    json s = Send("sensors");
    ASSERT_TRUE(s["ok"]) << s.dump();
    EXPECT_TRUE(s["front"].is_null()) << "nothing near at the start";
    EXPECT_TRUE(s["rear"].is_null());
    EXPECT_EQ(s["beepHz"], 0.0);
    EXPECT_EQ(Send("inspect SensorDisplay")["active"], false);
    SensorClips(game);

    Send("drive -1 0");
    Send("wait 0.6");
    Send("drive -0.3 0");  // backing slowly towards the fence behind
    float lastGap = 1e9f, lastHz = 0.0f, firstHz = 0.0f;
    int readings = 0;
    bool tone = false;
    for (int i = 0; i < 80 && !tone; ++i) {
        Send("wait 0.1");
        s = Send("sensors");
        if (s["rear"].is_null())
            continue;
        float gap = s["rear"];
        const float hz = s["beepHz"];
        EXPECT_LT(gap, lastGap) << "the gap shrinks";
        EXPECT_GE(hz, lastHz) << "the beep quickens, at " << gap << " m";
        EXPECT_LE(gap, 2.0f) << "in range";
        if (readings++ == 0) {
            firstHz = hz;
            EXPECT_EQ(Send("inspect SensorDisplay")["active"], true) << "the arcs show";
            EXPECT_EQ(Send("inspect RearArc2_2")["color"][1].get<float>() > 0.5f, true)
                << "the outer arc lights green";
            // Measured 20 times a second of game time: every third 60 Hz frame, the gap
            // holding in between.
            int changes = 0;
            float held = gap;
            for (int f = 0; f < 12; ++f) {
                Send("frames 1");
                const float now = Send("sensors")["rear"];
                changes += now != held ? 1 : 0;
                held = now;
            }
            EXPECT_EQ(changes, 4) << "measurements in 12 frames";
            gap = held;
        }
        tone = s["continuous"] == true;
        if (tone) {
            EXPECT_LT(gap, 0.3f);
            EXPECT_EQ(Send("inspect RearArc0_2")["color"][0].get<float>() > 0.8f, true)
                << "the inner arc lights red";
        }
        lastGap = gap;
        lastHz = hz;
    }
    EXPECT_GE(readings, 4);
    EXPECT_TRUE(tone) << "continuous under 0.3 m";
    EXPECT_GT(lastHz, firstHz + 3.0f);
    const std::vector<std::string> clips = SensorClips(game);
    EXPECT_GE(std::count(clips.begin(), clips.end(), "SensorBeep"), 3) << "beeps were heard";
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "SensorTone"), 1) << "then the tone";
    EXPECT_TRUE(Send("sensors")["front"].is_null()) << "nothing ahead";

    // Into the fence: the level fails and the sensors fall silent.
    Send("wait 1.5");
    EXPECT_EQ(Send("vehicle")["engineRunning"], false);
    EXPECT_EQ(Send("sensors")["beepHz"], 0.0);
    EXPECT_EQ(Send("inspect SensorDisplay")["active"], false);
}

TEST_F(DrivingAids, TheSoundSwitchSilencesTheSensorsAndTheSettingSwitchesThemOff) {
    EnterLevelOne("SoundSystem0");  // the garage's Sound switch, off
    ASSERT_EQ(Send("store get Sound")["value"], 0);
    Send("drive -1 0");
    Send("wait 0.6");
    Send("drive -0.3 0");
    SensorClips(game);
    bool measured = false;
    for (int i = 0; i < 40 && !measured; ++i) {
        Send("wait 0.1");
        measured = !Send("sensors")["rear"].is_null();
    }
    ASSERT_TRUE(measured);
    Send("wait 0.4");
    EXPECT_GT(Send("sensors")["beepHz"].get<float>(), 0.0f) << "measured and timed";
    EXPECT_TRUE(SensorClips(game).empty()) << "but nothing heard with Sound off";
    EXPECT_EQ(Send("sensors")["beeps"], 0);

    // Off from the pause panel: nothing measured, shown or timed; the setting is kept.
    Send("drive 0 0");
    ASSERT_TRUE(Send("click OnPause")["ok"]);
    CloseAd();
    EXPECT_EQ(Send("inspect ToggleSensors/Caption")["text"], "Sensors: on");
    ASSERT_TRUE(Send("click ToggleSensors")["ok"]);
    EXPECT_EQ(Send("inspect ToggleSensors/Caption")["text"], "Sensors: off");
    ASSERT_TRUE(Send("click OnResume")["ok"]);
    Send("wait 0.2");
    const json s = Send("sensors");
    EXPECT_EQ(s["on"], false);
    EXPECT_TRUE(s["rear"].is_null());
    EXPECT_EQ(s["beepHz"], 0.0);
    EXPECT_EQ(Send("inspect SensorDisplay")["active"], false);
    EXPECT_EQ(Send("store get ParkingSensors")["value"], 0);
}
