// The gearbox on its own: which gear it asks for at which speed, and how much drive it
// gives near the top speed.
#include "engine/vehicle/gearbox.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using engine::Gearbox;

const std::vector<float> kRatios{3.0f, 2.0f, 1.5f, 1.0f};

// A gear's top speed is the overall top speed times the last ratio divided by its own: 60 x 1 / 3
// = 20 for the first gear and 60 x 1 / 1.5 = 40 for the third. Changing a ratio or the top speed
// therefore moves the thresholds the cases below rely on.
Gearbox::Settings Settings() {
    Gearbox::Settings s;
    s.forwardRatios = kRatios;
    s.reverseRatio = 3.0f;
    s.topSpeed = 60.0f;  // gear tops: 20, 30, 40, 60 km/h
    s.topSpeedReverse = 20.0f;
    return s;
}

// Gears count from 0 for the first, with -1 for reverse. An empty shiftTo means that the gearbox
// asks for no change.
struct ShiftCase {
    int gear;
    float speed;  // km/h
    float gas;
    float brake;
    std::optional<int> shiftTo;
    const char* why;
};

class GearChoice : public ::testing::TestWithParam<ShiftCase> {};

}  // namespace

TEST_P(GearChoice, FollowsTheSpeed) {
    const ShiftCase& c = GetParam();
    Gearbox box;
    box.SelectGear(c.gear, Settings());
    // One step decides. With first gear's top at 20, changing up starts above 18 and changing down
    // from second starts below 12. The gap between them keeps a car at 14 from hopping back and
    // forth.
    EXPECT_EQ(box.Step(Settings(), c.gas, c.brake, c.speed, 0.02f).shiftTo, c.shiftTo) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearChoice,
    ::testing::Values(
        ShiftCase{0, 17.0f, 1.0f, 0.0f, std::nullopt, "below 90 % of first gear's top"},
        ShiftCase{0, 18.5f, 1.0f, 0.0f, 1, "near first gear's top: up"},
        ShiftCase{0, 18.5f, 0.0f, 0.0f, std::nullopt, "coasting never changes up"},
        ShiftCase{1, 14.0f, 0.0f, 1.0f, std::nullopt, "kept until well below first's top"},
        ShiftCase{1, 11.0f, 0.0f, 1.0f, 0, "below 60 % of first gear's top: down"},
        ShiftCase{3, 100.0f, 1.0f, 0.0f, std::nullopt, "no gear above the last"},
        ShiftCase{-1, 30.0f, 1.0f, 0.0f, std::nullopt, "reverse has no speed gears"}));

TEST(GearboxDrive, FadesOutOverTheLastTenthOfTheTopSpeed) {
    Gearbox box;
    box.SelectGear(3, Settings());
    // The fade runs from 54 to 60 km/h. At 57 half of it is left, (60 - 57) / 6 = 0.5, on top of
    // the top gear's pull of 1/3 of first gear's.
    const auto drive = [&](float kmh) {
        return box.Step(Settings(), 1.0f, 0.0f, kmh, 0.02f).drive;
    };
    EXPECT_FLOAT_EQ(drive(50.0f), 1.0f / 3.0f) << "top gear pulls by its ratio";
    EXPECT_FLOAT_EQ(drive(57.0f), 0.5f / 3.0f);
    EXPECT_FLOAT_EQ(drive(60.0f), 0.0f);
    box.SelectGear(-1, Settings());
    // Reverse fades over its own top speed of 20: at 19 the factor is (20 - 19) / 2 = 0.5. The
    // speed is signed, so driving backwards is passed as a negative value.
    const float reverse = box.Step(Settings(), 0.0f, 1.0f, -19.0f, 0.02f).drive;
    EXPECT_FLOAT_EQ(reverse, -0.5f) << "automatic: the brake pedal pulls backwards";
}

TEST(GearboxDrive, AutomaticReversesOnlyAfterStandingStillWithTheBrakeHeld) {
    Gearbox box;
    const Gearbox::Settings s = Settings();  // reverseDelay 0.3 s
    int steps = 0;
    std::optional<int> asked;
    // The limit of 100 steps ends the loop even if the gearbox never asks for reverse, and the
    // checks below then fail instead of the test hanging.
    while (!asked && steps < 100) {
        asked = box.Step(s, 0.0f, 1.0f, 0.0f, 0.02f).shiftTo;
        ++steps;
    }
    EXPECT_EQ(asked, -1);
    EXPECT_EQ(steps, 15) << "0.3 s of 0.02 s steps";
    // The same gearbox is used again with the brake still held; 100 steps are 2 s, far beyond the
    // delay that was enough in automatic.
    box.SetSemiAutomatic(true);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(box.Step(s, 0.0f, 1.0f, 0.0f, 0.02f).shiftTo) << "semi-automatic never";
}
