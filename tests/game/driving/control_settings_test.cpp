// The player's tuning of the controls in a level being played: each setting reaches what
// it tunes (the steering speeds, the tilt, the layout, the camera, the handling), at the
// level's start and when changed during it, and the store keeps only what was changed.
#include <gtest/gtest.h>

#include <cmath>

#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/tilt_control.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/control_settings.h"
#include "game/driving/player_driver.h"
#include "game/level/game_manager.h"

namespace {

using game::ControlSettings;
using game::FindControlSetting;

class Tuning : public spoton_test::GameFixture {
  protected:
    void StartLevel(int controls = 1) {
        store().RunFirstRunSeeding([this](int c) { store().SetInt("Controls", c); });
        store().SetInt("Controls", controls);
        Enter("GamePlay");
        ASSERT_NE(Car(), nullptr);
        ASSERT_NE(Driver(), nullptr);
        Run(0.5);
    }
    engine::VehicleController* Car() { return engine::VehicleController::ActivePlayer(engine); }
    game::PlayerDriver* Driver() { return game::PlayerDriver::Of(engine); }
    void Set(const char* name, int value) {
        ControlSettings::Set(engine, *FindControlSetting(name), value);
    }
    // Physics steps of 0.02 s, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(20'000'000);
    }
    engine::Input& Keys() { return engine.Get<engine::Input>(); }
};

struct SteerCase {
    const char* name;
    int sensitivity, back;  // percent
    float turned;           // degrees after four steps held right
    float released;         // degrees after two more steps, let go (or held left)
    bool thenLeft;          // the two more steps hold left instead
};

class SteeringSpeeds : public Tuning, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringSpeeds, TheWheelsTurnAndReturnAtTheTunedSpeeds) {
    // The car's steering speed is 100 degrees per second: 2 degrees per step as built.
    const SteerCase& c = GetParam();
    StartLevel();
    ASSERT_FLOAT_EQ(Car()->steerSpeed, 100.0f);
    Set("steerSensitivity", c.sensitivity);
    Set("steerReturn", c.back);
    Keys().Press("right");
    Steps(4);
    EXPECT_NEAR(Car()->steerAngle(), c.turned, 1e-3f);
    Keys().Release("right");
    if (c.thenLeft)
        Keys().Press("left");
    Steps(2);
    EXPECT_NEAR(Car()->steerAngle(), c.released, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SteeringSpeeds,
    ::testing::Values(SteerCase{"AsBuilt", 100, 100, 8.0f, 4.0f, false},
                      SteerCase{"Gentle", 50, 100, 4.0f, 0.0f, false},
                      SteerCase{"Quick", 200, 100, 16.0f, 12.0f, false},
                      SteerCase{"SlowReturn", 100, 50, 8.0f, 6.0f, false},
                      // Across straight ahead: back at the return speed (4 degrees in the
                      // first step), then away at the turning speed (1 degree).
                      SteerCase{"AcrossTheCentre", 50, 200, 4.0f, -1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tuning, TheTiltsDeadZoneAndLevelAreThePlayers) {
    store().SetInt("TiltDeadZone", 80);      // 8 degrees
    store().SetInt("TiltCalibration", 100);  // held 10 degrees clockwise is level
    StartLevel(2);
    auto roll = [this](float degrees) {
        const float a = glm::radians(degrees);
        Keys().SetAcceleration(9.81f * engine::Vec3(-std::sin(a), std::cos(a), 0.0f));
        Run(0.1);
        return Car()->lastInputs().steer;
    };
    EXPECT_NEAR(roll(10.0f), 0.0f, 1e-4f) << "held as calibrated: straight on";
    EXPECT_NEAR(roll(17.0f), 0.0f, 1e-4f) << "7 degrees past level, inside the dead zone";
    EXPECT_NEAR(roll(20.0f), (10.0f - 8.0f) / (25.0f - 8.0f), 1e-3f);
    EXPECT_NEAR(roll(0.0f), -(10.0f - 8.0f) / (25.0f - 8.0f), 1e-3f) << "flat is a left turn";
    Set("tiltCalibration", 0);
    EXPECT_NEAR(roll(0.0f), 0.0f, 1e-4f) << "changed during the level";
}

TEST_F(Tuning, LeftHandedMirrorsEveryControlAndBackExactly) {
    StartLevel();
    engine::GameObject* gas = engine.world().Find("Gas", true);
    ASSERT_NE(gas, nullptr);
    const auto* rect = gas->GetComponent<engine::UiRect>();
    const engine::PixelRect right = rect->ScreenRect();
    Set("leftHanded", 1);
    const engine::PixelRect left = rect->ScreenRect();
    EXPECT_NEAR(left.min.x, 1920.0f - right.max.x, 1e-3f);
    EXPECT_NEAR(left.min.y, right.min.y, 1e-3f);
    Set("leftHanded", 1);  // no change: not mirrored twice
    EXPECT_NEAR(rect->ScreenRect().min.x, left.min.x, 1e-3f);
    Set("leftHanded", 0);
    EXPECT_EQ(rect->ScreenRect().min, right.min);
    EXPECT_EQ(rect->ScreenRect().max, right.max);
}

TEST_F(Tuning, ALeftHandedPlayerStartsTheLevelMirrored) {
    store().SetInt("LeftHanded", 1);
    StartLevel();
    const auto* wheel = engine.world().Find("SteeringWheel", true)->GetComponent<engine::UiRect>();
    EXPECT_GT(wheel->ScreenRect().min.x, 960.0f) << "the wheel on the right";
}

TEST_F(Tuning, TheCameraDistanceScalesTheChaseViewFromItsOwn) {
    StartLevel();
    auto* chase =
        game::GameManager::Instance(engine)->DrivingCamera->GetComponent<engine::ChaseCamera>();
    const float distance = chase->distance, height = chase->height;
    Set("cameraDistance", 150);
    EXPECT_FLOAT_EQ(chase->distance, 1.5f * distance);
    EXPECT_FLOAT_EQ(chase->height, 1.5f * height);
    Set("cameraDistance", 70);
    EXPECT_FLOAT_EQ(chase->distance, 0.7f * distance) << "from the camera's own, not compounded";
}

TEST_F(Tuning, AutoReverseOffKeepsTheCarOnTheGearButtons) {
    store().SetInt("AutoReverse", 0);
    StartLevel();
    EXPECT_TRUE(Car()->semiAutomatic());
    Keys().Press("down");
    Run(2.0);
    EXPECT_EQ(Car()->currentGear(), 0) << "the brake held at a stop does not reverse";
    Keys().Release("down");
    Set("autoReverse", 1);
    EXPECT_FALSE(Car()->semiAutomatic()) << "turned back on during the level";
    Keys().Press("down");
    Run(2.0);
    EXPECT_EQ(Car()->currentGear(), -1);
}

TEST_F(Tuning, StoredValuesOutsideTheirRangeAreHeldToIt) {
    store().SetInt("SteerSensitivity", 9999);
    store().SetInt("TiltDeadZone", -5);
    const ControlSettings s = ControlSettings::Load(store());
    EXPECT_EQ(s.Get(*FindControlSetting("steerSensitivity")), 200);
    EXPECT_EQ(s.Get(*FindControlSetting("tiltDeadZone")), 0);
    EXPECT_EQ(s.Get(*FindControlSetting("cameraDistance")), 100) << "never stored: the default";
    EXPECT_FALSE(store().HasKey("CameraDistance")) << "reading writes nothing";
}

}  // namespace
