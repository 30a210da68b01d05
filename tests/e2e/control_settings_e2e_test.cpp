// The controls' settings panel as the player uses it: opened from the garage and from the
// pause panel, changed with its own buttons, then driven with; and the console's
// `controls` command beside it.
#include <gtest/gtest.h>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

struct ControlSettings : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "5"}};
    void SetUp() override { game.Send("wait 3.5"); }  // splash, then the garage

    json Send(const std::string& line) { return game.Send(line); }
    bool Click(const std::string& name) { return Send("click " + name)["ok"] == true; }
    template <class P>
    bool WaitFor(P pred, double limit, double step = 0.25) {
        for (double t = 0; t < limit; t += step) {
            if (pred())
                return true;
            Send("wait " + std::to_string(step));
        }
        return pred();
    }
    // From the garage into level 1 through the level grid, with the car settled.
    void EnterLevelOne() {
        spoton_test::EnterFromGrid(game, 0);
        spoton_test::AnswerAd(game, true);
        Send("wait 0.5");
    }
    // The shown element's rect [x, y, w, h] in window px, or null.
    json RectOf(const std::string& name) {
        const json ui = Send("ui");
        for (const json& e : ui["elements"]) {
            const std::string n = e["name"];
            if (n == name || n.rfind(name + "#", 0) == 0)  // one of several, the one shown
                return e["rect"];
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(ControlSettings, AutoReverseTurnedOffInTheGarageLeavesReverseToTheGearButtons) {
    const json before = Send("store dump")["store"];
    ASSERT_TRUE(Click("OpenControlSettings"));
    EXPECT_EQ(Send("inspect AutoReverseValue")["text"], "On");
    ASSERT_TRUE(Click("ToggleAutoReverse"));
    EXPECT_EQ(Send("inspect AutoReverseValue")["text"], "Off");
    ASSERT_TRUE(Click("CloseControlSettings"));
    EXPECT_FALSE(Click("ToggleAutoReverse")) << "the panel is put away";
    // One new key; every key the store held before is as it was.
    json after = Send("store dump")["store"];
    EXPECT_EQ(after["AutoReverse"], 0);
    after.erase("AutoReverse");
    EXPECT_EQ(after, before);

    EnterLevelOne();
    Send("drive -1 0");  // the brake, held past a standstill
    Send("wait 3");
    json v = Send("vehicle");
    EXPECT_EQ(v["gear"], 0) << "the brake only brakes: " << v.dump();
    EXPECT_LT(std::abs(v["speed"].get<double>()), 0.5);
    Send("drive 0 0");
    ASSERT_TRUE(Click("ChangeGear2"));  // R
    Send("wait 0.5");
    Send("drive 1 0");  // the gas, in reverse (a short way: the fence is close behind)
    Send("wait 1");
    v = Send("vehicle");
    EXPECT_EQ(v["gear"], -1);
    EXPECT_LT(v["speed"].get<double>(), -1.0) << v.dump();
    Send("drive 0 0");
}

TEST_F(ControlSettings, AutoReverseTurnedOnMidLevelKeepsTheGearTheButtonsChose) {
    ASSERT_TRUE(Click("OpenControlSettings"));
    ASSERT_TRUE(Click("ToggleAutoReverse"));  // off
    ASSERT_TRUE(Click("CloseControlSettings"));
    EnterLevelOne();
    ASSERT_TRUE(Click("ChangeGear2"));  // R, from the gear buttons
    Send("wait 0.5");

    // On again, from the pause panel's settings, with the car in R.
    ASSERT_TRUE(Click("OnPause"));
    spoton_test::AnswerAd(game, true);
    ASSERT_TRUE(Click("OpenControlSettings"));
    ASSERT_TRUE(Click("ToggleAutoReverse"));
    EXPECT_EQ(Send("inspect AutoReverseValue")["text"], "On");
    ASSERT_TRUE(Click("CloseControlSettings"));
    ASSERT_TRUE(Click("OnResume"));
    Send("frames 2");
    json v = Send("vehicle");
    EXPECT_EQ(v["semiAuto"], true) << "the gear buttons' handling stays: " << v.dump();
    EXPECT_EQ(v["gear"], -1);
    EXPECT_EQ(Send("inspect Gears#1")["active"], true) << "the indicator still says R";

    // The gas drives the way of the gear chosen (under automatic handling in R it would
    // brake), and D from the buttons goes forwards again.
    Send("drive 1 0");  // a short way: the fence is close behind
    Send("wait 0.6");
    v = Send("vehicle");
    EXPECT_LT(v["speed"].get<double>(), -1.0) << v.dump();
    Send("drive -1 0");  // the brake only brakes
    Send("wait 1");
    EXPECT_EQ(Send("vehicle")["gear"], -1);
    ASSERT_TRUE(Click("ChangeGear0"));  // D
    Send("wait 0.5");
    Send("drive 1 0");
    Send("wait 1");
    v = Send("vehicle");
    EXPECT_EQ(v["gear"], 0);
    EXPECT_GT(v["speed"].get<double>(), 1.0) << v.dump();
    Send("drive 0 0");
}

TEST_F(ControlSettings, LeftHandedFromThePausePanelMirrorsTheControlsAtOnce) {
    EnterLevelOne();
    const json ui = Send("ui");
    const double width = ui["size"][0];
    const json gas = RectOf("Gas"), wheel = RectOf("SteeringWheel");
    ASSERT_FALSE(gas.is_null()) << ui.dump();
    ASSERT_FALSE(wheel.is_null()) << ui.dump();
    EXPECT_GT(gas[0].get<double>(), width / 2) << "the pedals start on the right";
    const json gearD = RectOf("ChangeGear0");
    ASSERT_FALSE(gearD.is_null());
    const double gears[3] = {RectOf("ChangeGear2")[0].get<double>(),
                             RectOf("ChangeGear1")[0].get<double>(), gearD[0].get<double>()};
    ASSERT_LT(gears[0], gears[1]) << "R N D from the left";
    ASSERT_LT(gears[1], gears[2]);

    ASSERT_TRUE(Click("OnPause"));
    spoton_test::AnswerAd(game, true);
    ASSERT_TRUE(Click("OpenControlSettings"));
    ASSERT_TRUE(Click("ToggleLeftHanded"));
    ASSERT_TRUE(Click("CloseControlSettings"));
    ASSERT_TRUE(Click("OnResume"));
    Send("frames 2");
    const json mirroredGas = RectOf("Gas"), mirroredWheel = RectOf("SteeringWheel");
    ASSERT_FALSE(mirroredGas.is_null());
    // Mirrored: the same distance in from the other edge, the same size.
    EXPECT_NEAR(mirroredGas[0].get<double>(), width - gas[0].get<double>() - gas[2].get<double>(),
                1.0);
    EXPECT_EQ(mirroredGas[1], gas[1]);
    EXPECT_NEAR(mirroredWheel[0].get<double>(),
                width - wheel[0].get<double>() - wheel[2].get<double>(), 1.0);
    EXPECT_EQ(Send("ui")["overlaps"], json::array());

    // The gear row moves to the left as one group and still reads R N D from the left,
    // its buttons as far apart as before.
    const json r = RectOf("ChangeGear2"), n = RectOf("ChangeGear1"), d = RectOf("ChangeGear0");
    ASSERT_FALSE(r.is_null() || n.is_null() || d.is_null()) << Send("ui").dump();
    EXPECT_LT(d[0].get<double>() + d[2].get<double>(), width / 2) << "on the left: " << d.dump();
    EXPECT_GT(n[0].get<double>(), r[0].get<double>()) << "R N D, not D N R";
    EXPECT_NEAR(n[0].get<double>() - r[0].get<double>(), gears[1] - gears[0], 1.0);
    EXPECT_NEAR(d[0].get<double>() - n[0].get<double>(), gears[2] - gears[1], 1.0);
    EXPECT_EQ(d[1], gearD[1]);

    EXPECT_EQ(Send("store get LeftHanded")["value"], 1);
}

TEST_F(ControlSettings, TheConsoleReadsAndSetsEverySettingWithinItsRange) {
    json all = Send("controls");
    ASSERT_TRUE(all["ok"]);
    EXPECT_EQ(all["steerSensitivity"], 100);
    EXPECT_EQ(all["autoReverse"], 1);
    EXPECT_TRUE(Send("store get SteerSensitivity")["value"].is_null()) << "nothing stored yet";

    const struct {
        std::string line;
        bool ok;
        const char* field;
        int expected;  // the field's value afterwards
    } cases[] = {
        {"controls cameraDistance 130", true, "cameraDistance", 130},
        {"controls tiltCalibration -45", true, "tiltCalibration", -45},
        {"controls leftHanded on", true, "leftHanded", 1},
        {"controls leftHanded off", true, "leftHanded", 0},
        {"controls steerReturn 40", false, "steerReturn", 100},  // below its range
        {"controls steerReturn 12x", false, "steerReturn", 100},
        {"controls steerReturn", false, "steerReturn", 100},
        {"controls horn 1", false, "steerReturn", 100},
        {"controls autoReverse on extra", false, "autoReverse", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const json answer = Send(c.line);
        EXPECT_EQ(answer["ok"], c.ok) << answer.dump();
        EXPECT_EQ(Send("controls")[c.field], c.expected);
    }
    EXPECT_EQ(Send("store get CameraDistance")["value"], 130);
    // The panel shows what the console set.
    ASSERT_TRUE(Click("OpenControlSettings"));
    EXPECT_EQ(Send("inspect CameraDistanceValue")["text"], "130%");
}
