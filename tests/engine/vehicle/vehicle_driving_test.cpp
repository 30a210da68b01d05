// The vehicle controller on the flat test ground: driving, coasting, braking, the
// gearbox's handling, steering and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/pedal_control.h"
#include "tests/engine/vehicle/vehicle_test_support.h"

namespace {

using engine::Vec3;
using engine::VehicleController;
using spoton_test::BuildTestVehicle;
using spoton_test::DrivingWorld;
using spoton_test::TestVehicleSpec;

// Drives a car built in code through whole engine frames and judges it by speed, position, gear
// and lamps. The fixture holds one world and one default car; a test starts the engine, feeds
// pedals and steering through `world.input`, lets time pass with Tick, TickSeconds or RunFor, then
// reads the controller. Drive needs a started engine, and tests that measure rest first let the
// springs settle. Parameterised suites repeat one drive over several brake pedals, ways of having
// no drive, steering sides and car tunings. A Tick counts as 1/60 s here, so 600 of them make ten
// seconds.
constexpr double kFrame = 1.0 / 60.0;

// gtest builds a new fixture for each test, so world and car start afresh. The log echo is a
// static switch outside the world, which is why the destructor turns it back on for the tests that
// follow.
struct Driving : ::testing::Test {
    Driving() { engine::Log::SetEchoToStderr(false); }
    ~Driving() override { engine::Log::SetEchoToStderr(true); }

    // Frames until `done` holds, at most `limitSeconds`; the seconds taken, or −1.
    double RunUntil(const std::function<bool()>& done, double limitSeconds) {
        // The condition is checked after each tick, so a success returns at least one frame's
        // time. That keeps every success above zero and lets callers tell it from −1 with a plain
        // "greater than 0". A limit of 5 s allows about 300 ticks.
        for (double t = 0.0; t < limitSeconds; t += kFrame) {
            world.engine.Tick();
            if (done())
                return t + kFrame;
        }
        return -1.0;
    }
    // Holds the gas key until the car goes `kmh`, then lets go.
    void SpeedUpTo(float kmh) {
        world.input.Press("up");
        // gtest's fatal asserts need a function returning void, so this helper hands no time back
        // to its caller.
        ASSERT_GT(RunUntil([&] { return car.speed() >= kmh; }, 20.0), 0.0) << "never reached";
        world.input.Release("up");
    }
    Vec3 Position() const { return car.transform().position(); }

    // The order of these two members matters: `car` is built inside `world`, so `world` must be
    // initialised first. The scene holds the vehicle; the fixture keeps only a reference to it.
    DrivingWorld world;
    VehicleController& car = BuildTestVehicle(world.scene());
};

}  // namespace

// The car is built at the origin facing +Z, so z is the distance driven and x the sideways drift.
// `speed()` is in km/h: the band of 20 to 45 is about 5.6 to 12.5 m/s after four seconds of gas.
TEST_F(Driving, GasDrivesForwardAlongPlusZ) {
    car.StartEngine();
    world.engine.RunFor(0.5);  // settle on the springs
    world.input.Press("w");
    world.engine.RunFor(4.0);
    EXPECT_GT(car.speed(), 20.0f);
    EXPECT_LT(car.speed(), 45.0f) << "a parking game's car, not a rocket";
    EXPECT_GT(Position().z, 8.0f);
    EXPECT_NEAR(Position().x, 0.0f, 0.05f) << "straight on";
    EXPECT_GT(car.transform().forward().z, 0.999f);
    // Gear 0 is the first forward gear and −1 is reverse, so 1 or more proves at least one change
    // up.
    EXPECT_GE(car.currentGear(), 1) << "changed up on the way";
}

TEST_F(Driving, TopSpeedIsNotExceeded) {
    car.topSpeed = 40.0f;
    car.StartEngine();
    world.input.Press("up");
    world.engine.RunFor(25.0);
    // The lower bound shows that the car really got close to its limit; without it, a car too weak
    // to reach 40 would pass as well.
    EXPECT_GT(car.speed(), 36.0f);
    EXPECT_LE(car.speed(), 40.0f);
}

TEST_F(Driving, CoastsToAFullStopAndStaysPut) {
    car.StartEngine();
    SpeedUpTo(30.0f);
    const Vec3 released = Position();
    // Speed is signed, negative when rolling backwards, so standing still has to be tested on its
    // absolute value.
    const double stopped = RunUntil([&] { return std::fabs(car.speed()) < 0.05f; }, 20.0);
    ASSERT_GT(stopped, 0.0) << "still rolling after 20 s";
    EXPECT_LT(Position().z - released.z, 50.0f) << "rolling resistance";

    world.engine.RunFor(1.0);  // the body stops rocking on its springs
    const Vec3 parked = Position();
    float fastest = 0.0f;
    // The 600 frames are ten seconds. The peak speed is kept besides the position because a car
    // that shakes and returns to the same spot would pass the distance check alone.
    for (int i = 0; i < 600; ++i) {
        world.engine.Tick();
        fastest = std::max(fastest, std::fabs(car.speed()));
    }
    EXPECT_LT(glm::length(Position() - parked), 0.005f) << "no creeping over 10 s";
    EXPECT_LT(fastest, 0.05f) << "no jitter at rest";
}

TEST_F(Driving, KilledEngineRollsToAStopWithTheGasHeld) {
    car.StartEngine();
    SpeedUpTo(30.0f);
    // SpeedUpTo has let the key go, so it is pressed again. The gas stays down to the end, which
    // shows that a dead engine gives no drive either while rolling or once stopped.
    world.input.Press("up");
    car.KillEngine();
    EXPECT_GT(RunUntil([&] { return std::fabs(car.speed()) < 0.05f; }, 20.0), 0.0);
    world.engine.RunFor(3.0);
    EXPECT_LT(std::fabs(car.speed()), 0.05f);
}

// 30 km/h is about 8.3 m/s. Stopping within 8 m takes a mean deceleration of 8.3² / (2 × 8), about
// 4.3 m/s², and stopping within 2 s takes about 4.2, so the two limits ask for much the same
// brake.
TEST_F(Driving, BrakeStopsCleanlyFrom30WithoutRollingBack) {
    car.StartEngine();
    SpeedUpTo(30.0f);
    const Vec3 braked = Position();
    world.input.Press("down");
    // Starts far above any real speed so that the first sample replaces it.
    float slowest = 1e9f;
    const double stopped = RunUntil(
        [&] {
            // RunUntil calls this once per frame, so the minimum is gathered here on the way to
            // the stop. A car that jumps past zero between two frames is not yet stopped, runs on
            // into negative speeds and is caught by the −0.5 check below.
            slowest = std::min(slowest, car.speed());
            return std::fabs(car.speed()) < 0.05f;
        },
        5.0);
    ASSERT_GT(stopped, 0.0);
    EXPECT_LT(stopped, 2.0);
    EXPECT_LT(Position().z - braked.z, 8.0f);
    // The key has to come up right after the stop: held on at a standstill, the same pedal selects
    // reverse, as HoldingTheBrake expects.
    world.input.Release("down");
    world.engine.RunFor(0.1);
    EXPECT_GT(slowest, -0.5f) << "no overshoot into reverse";
    EXPECT_EQ(car.currentGear(), 0);

    const Vec3 parked = Position();
    world.engine.RunFor(10.0);
    EXPECT_LT(glm::length(Position() - parked), 0.005f);
    EXPECT_EQ(car.currentGear(), 0) << "a released brake never selects reverse";
}

// One way of pressing the brake. `name` becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct BrakePedalSource {
    const char* name;
    std::function<void(DrivingWorld&)> press;
};

class HoldingTheBrake : public Driving, public ::testing::WithParamInterface<BrakePedalSource> {};

// One pedal has two meanings here, told apart by time. 0.2 s after the press it still brakes, with
// gear 0 and the brake lights on; 2.5 s later it must have selected reverse and act as the gas, so
// the brake lights go out while the pedal is still down.
TEST_P(HoldingTheBrake, FromStandstillReversesUnderAutomaticHandling) {
    car.StartEngine();
    world.engine.RunFor(0.5);
    GetParam().press(world);
    world.engine.RunFor(0.2);
    EXPECT_EQ(car.currentGear(), 0) << "it stands still a moment first";
    EXPECT_TRUE(car.brakeLightsOn());
    world.engine.RunFor(2.5);
    EXPECT_EQ(car.currentGear(), -1);
    EXPECT_LT(car.speed(), -3.0f);
    EXPECT_LT(Position().z, -0.5f);
    EXPECT_TRUE(car.reverseLightsOn());
    EXPECT_FALSE(car.brakeLightsOn()) << "the pedal drives now, it does not brake";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HoldingTheBrake,
    ::testing::Values(
        BrakePedalSource{"ArrowKey", [](DrivingWorld& w) { w.input.Press("down"); }},
        BrakePedalSource{"LetterKey", [](DrivingWorld& w) { w.input.Press("s"); }},
        BrakePedalSource{"DriveAxes", [](DrivingWorld& w) { w.input.SetDriveAxes(-1.0f, 0.0f); }},
        BrakePedalSource{
            "OnScreenPedal",
            [](DrivingWorld& w) {
                engine::GameObject& o = w.scene().CreateObject("Brake");
                auto& rect = o.AddComponent<engine::UiRect>();
                rect.anchoredPosition = {700.0f, 300.0f};  // from the centre
                // The pedal counts only once it is listed with the driver under a control scheme.
                // The driver gets a pointer, while the component stays with its scene object.
                w.driver->schemeControls[int(game::ControlScheme::SteeringWheel)].push_back(
                    &o.AddComponent<engine::PedalControl>(engine::PedalControl::Pedal::Brake));
                // The rect is placed from the centre but the touch is given from the screen's
                // corner, so the centre (960, 540) is added: the finger lands on (1660, 840), the
                // middle of the pedal.
                w.input.TouchDown(0, {960.0f + 700.0f, 540.0f + 300.0f});
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// The mirror image of braking into reverse. 0.3 s after the axis flips, the car still rolls
// backwards and the gas has to brake it; only then does gear 0 come in and the same pedal drive
// forward.
TEST_F(Driving, GasWhileReversingBrakesThenDrivesForward) {
    car.StartEngine();
    world.input.SetDriveAxes(-1.0f, 0.0f);
    world.engine.RunFor(3.0);
    ASSERT_LT(car.speed(), -3.0f);
    world.input.SetDriveAxes(1.0f, 0.0f);
    world.engine.RunFor(0.3);
    EXPECT_TRUE(car.brakeLightsOn()) << "the gas pedal brakes a reversing car";
    EXPECT_GT(RunUntil([&] { return car.currentGear() == 0; }, 3.0), 0.0);
    world.engine.RunFor(2.0);
    EXPECT_GT(car.speed(), 3.0f);
}

struct NoDrive {
    const char* name;
    std::function<void(VehicleController&)> setUp;
};

class WithoutDrive : public Driving, public ::testing::WithParamInterface<NoDrive> {};

TEST_P(WithoutDrive, GasMovesNothing) {
    // The case is set up before the half second of settling and `start` is taken after it, so
    // sinking onto the springs does not count as movement.
    GetParam().setUp(car);
    world.engine.RunFor(0.5);
    const Vec3 start = Position();
    world.input.Press("up");
    world.engine.RunFor(3.0);
    EXPECT_LT(std::fabs(car.speed()), 0.05f);
    EXPECT_LT(glm::length(Position() - start), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutDrive,
                         ::testing::Values(NoDrive{"NeverStarted", [](VehicleController&) {}},
                                           NoDrive{"KilledEngine",
                                                   [](VehicleController& c) {
                                                       c.StartEngine();
                                                       c.KillEngine();
                                                   }},
                                           NoDrive{"Neutral",
                                                   [](VehicleController& c) {
                                                       // In both neutral cases the engine is running, so
                                                       // neutral alone has to hold back the drive.
                                                       c.StartEngine();
                                                       c.SetNeutral(true);
                                                   }},
                                           NoDrive{"NeutralSemiAutomatic",
                                                   [](VehicleController& c) {
                                                       c.StartEngine();
                                                       c.SetSemiAutomatic(true);
                                                       c.SetNeutral(true);
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driving, SemiAutomaticDirectionFollowsTheGearChange) {
    car.StartEngine();
    car.SetSemiAutomatic(true);
    car.StartRoutine("ChangeGear", car.ChangeGear(-1));
    // Checked with no frame in between, so the routine must raise its flag as soon as it is
    // started, while the gear itself follows only after the shift time.
    EXPECT_TRUE(car.changingGear());
    EXPECT_EQ(car.currentGear(), 0) << "the change takes its shift time";
    world.engine.RunFor(0.3);
    EXPECT_EQ(car.currentGear(), -1);

    world.input.Press("up");
    world.engine.RunFor(2.0);
    EXPECT_LT(car.speed(), -3.0f) << "gas drives backwards in reverse gear";
    world.input.Release("up");

    world.input.Press("down");
    EXPECT_GT(RunUntil([&] { return std::fabs(car.speed()) < 0.05f; }, 3.0), 0.0);
    // Two more seconds on the pedal at a standstill are long enough for automatic handling to
    // change direction; in semi-automatic the gear and the car must both stay as they are.
    world.engine.RunFor(2.0);
    EXPECT_LT(std::fabs(car.speed()), 0.05f) << "the brake pedal only brakes";
    EXPECT_EQ(car.currentGear(), -1);
    world.input.Release("down");

    car.StartRoutine("ChangeGear", car.ChangeGear(0));
    world.engine.RunFor(0.3);
    EXPECT_EQ(car.currentGear(), 0);
    world.input.Press("up");
    world.engine.RunFor(2.0);
    EXPECT_GT(car.speed(), 3.0f);
}

TEST_F(Driving, TheGearChangeStartedLastDecides) {
    car.SetSemiAutomatic(true);
    car.StartRoutine("ChangeGear", car.ChangeGear(-1));
    world.engine.RunFor(0.1);
    car.StartRoutine("ChangeGear", car.ChangeGear(0));
    // Half a second leaves time for both changes to run out, so a leftover of the first one would
    // show as gear −1 here.
    world.engine.RunFor(0.5);
    EXPECT_EQ(car.currentGear(), 0);
    EXPECT_FALSE(car.changingGear());
}

TEST_F(Driving, AStoppedGearChangeDoesNotCutTheDriveForever) {
    car.StartEngine();
    car.StartRoutine("ChangeGear", car.ChangeGear(0));
    // Stopped in the frame it was started, the routine never reaches its end. The drive, cut
    // during a change, must come back without it.
    car.StopAllRoutines();
    world.input.Press("up");
    world.engine.RunFor(2.0);
    EXPECT_GT(car.speed(), 3.0f);
}

struct SteerCase {
    float steer;
    float side;  // expected sign of the sideways drift (+1 towards +X)
    const char* why;
};

class Steering : public Driving, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TurnsTheExpectedWay) {
    const SteerCase& c = GetParam();
    car.StartEngine();
    world.input.SetDriveAxes(0.6f, c.steer);
    world.engine.RunFor(3.0);
    // Multiplying by `side` lets one check serve both directions: steering left to x = −3 gives −1
    // × −3 = 3, which is above 1. The forward check of 0.2 asks for a turn of at least about 12
    // degrees.
    EXPECT_GT(c.side * Position().x, 1.0f) << c.why;
    EXPECT_GT(c.side * car.transform().forward().x, 0.2f) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Steering,
    ::testing::Values(SteerCase{1.0f, 1.0f, "steer +1 turns right, towards +X"},
                      SteerCase{-1.0f, -1.0f, "steer -1 turns left, towards -X"}));

TEST_F(Driving, SteeringEasesTowardsTheLock) {
    world.input.Press("right");
    world.engine.TickSeconds(0.02);  // one physics step
    EXPECT_GT(car.steerInput(), 0.0f);
    // Less than 0.1 in a step of 0.02 s means that full lock takes more than 0.2 s.
    EXPECT_LT(car.steerInput(), 0.1f) << "never an instant full lock";
    // Angle divided by turning speed is the time from straight ahead to full lock; the extra 0.05
    // s covers rounding to whole steps.
    world.engine.RunFor(car.maxSteerAngle / car.steerSpeed + 0.05);
    EXPECT_FLOAT_EQ(car.steerInput(), 1.0f);
    world.input.Release("right");
    world.engine.TickSeconds(0.02);
    EXPECT_GT(car.steerInput(), 0.9f) << "it eases back as well";
}

TEST_F(Driving, AKeyPressedBetweenFramesActsInThatFramesFirstStep) {
    car.StartEngine();
    world.engine.RunFor(0.5);
    world.input.Press("up");
    world.engine.TickSeconds(0.02);
    // Unlike steering, the throttle is not eased: it must be exactly 1 after a single step.
    EXPECT_EQ(car.lastInputs().throttle, 1.0f);
}

TEST_F(Driving, WheelObjectsRollAndSteer) {
    car.StartEngine();
    world.input.SetDriveAxes(0.5f, 1.0f);
    world.engine.RunFor(1.0);
    engine::Transform* front = car.transform().Find("WheelFR");
    engine::Transform* rear = car.transform().Find("WheelRR");
    ASSERT_TRUE(front && rear);
    // Steered right: the front wheel's axle is turned clockwise seen from above (rolling
    // turns the wheel about its axle, which leaves the axle alone).
    const Vec3 axle = car.transform().InverseTransformDirection(front->right());
    // Steering right swings the axle from +X towards −Z, hence the minus sign: at 30 degrees the
    // axle is (0.87, 0, −0.5) and atan2(0.5, 0.87) gives 30 degrees back.
    EXPECT_NEAR(std::atan2(-axle.z, axle.x), glm::radians(car.maxSteerAngle), 0.01f);
    const Vec3 rearAxle = car.transform().InverseTransformDirection(rear->right());
    EXPECT_NEAR(rearAxle.x, 1.0f, 1e-4f) << "the rear wheels do not steer";
    // Rolling: the rear wheel is turned about the axle, so its up is no longer the body's.
    EXPECT_LT(glm::dot(rear->up(), car.transform().up()), 0.99f);
    // It sits on its hub, near where the content put it.
    EXPECT_LT(glm::length(rear->localPosition() - car.wheels[3].position), 0.15f);
}

TEST(DrivingRuns, TheSameDriveGivesTheSameRunBitForBit) {
    // Two runs one after the other, each in a world of its own (the active player vehicle
    // is one per process).
    const auto run = [] {
        DrivingWorld w;
        VehicleController& c = BuildTestVehicle(w.scene());
        c.StartEngine();
        w.input.SetDriveAxes(1.0f, 0.3f);
        w.engine.RunFor(3.0);
        w.input.SetDriveAxes(-1.0f, -0.5f);
        w.engine.RunFor(2.0);
        // The position is returned by value, since the world and its car are gone when the lambda
        // ends.
        return c.transform().position();
    };
    const Vec3 a = run();
    const Vec3 b = run();
    // Compared exactly, without a tolerance, so the smallest difference between the runs fails.
    // The length check after it rules out two cars that are equal only because neither moved.
    EXPECT_EQ(a, b);
    EXPECT_GT(glm::length(a), 5.0f);
}

struct Tuning {
    const char* name;
    TestVehicleSpec setup;
    const char* why;
};

class VehicleTypes : public Driving, public ::testing::WithParamInterface<Tuning> {};

TEST_P(VehicleTypes, StopCleanlyAndStayPut) {
    // The fixture's car has the default build, so the tuned one gets a world of its own. RunUntil
    // and SpeedUpTo work on the fixture's world and cannot be used here, hence the loops written
    // out below.
    DrivingWorld w;
    VehicleController& v = BuildTestVehicle(w.scene(), GetParam().setup);
    v.StartEngine();
    w.input.Press("up");
    double t = 0.0;
    // A car that never gets to 30 km/h leaves the loop with `t` near 20 and fails the 12 s check.
    for (; v.speed() < 30.0f && t < 20.0; t += kFrame)
        w.engine.Tick();
    ASSERT_LT(t, 12.0) << GetParam().why << ": too weak to reach 30 km/h";
    w.input.Release("up");
    w.input.Press("down");
    float slowest = 1e9f;
    for (t = 0.0; std::fabs(v.speed()) >= 0.05f && t < 5.0; t += kFrame) {
        w.engine.Tick();
        slowest = std::min(slowest, v.speed());
    }
    EXPECT_LT(t, 3.0) << GetParam().why;
    EXPECT_GT(slowest, -0.5f) << GetParam().why << ": rolled back";
    w.input.Release("down");
    w.engine.RunFor(1.0);
    const Vec3 parked = v.transform().position();
    w.engine.RunFor(10.0);
    EXPECT_LT(glm::length(v.transform().position() - parked), 0.005f) << GetParam().why;
    EXPECT_LT(std::fabs(v.speed()), 0.05f) << GetParam().why;
}

// Fields left alone keep the defaults, here front drive and a centre of mass at 0.45 m. Brake
// force over mass is 7500 / 950, about 7.9, close to the van's 21000 / 2800 = 7.5, so both should
// stop alike.
TestVehicleSpec Hatchback() {
    TestVehicleSpec s;
    s.name = "Hatchback";
    s.mass = 950.0f;
    s.bodySize = {1.65f, 0.8f, 3.7f};
    s.track = 1.45f;
    s.wheelbase = 2.4f;
    s.wheelRadius = 0.3f;
    s.tune = [](VehicleController& c) {
        c.maxEngineForce = 3300.0f;
        c.maxBrakeForce = 7500.0f;
    };
    return s;
}

TestVehicleSpec Van() {
    TestVehicleSpec s;
    s.name = "Van";
    s.mass = 2800.0f;
    s.bodySize = {2.0f, 1.9f, 5.2f};
    s.track = 1.75f;
    s.wheelbase = 3.3f;
    s.wheelRadius = 0.36f;
    s.centerOfMassHeight = 0.8f;
    s.drive = spoton_test::TestDrive::Rear;
    s.tune = [](VehicleController& c) {
        c.maxEngineForce = 9000.0f;
        c.maxBrakeForce = 21000.0f;
        // BuildTestVehicle calls `tune` last, when the four wheels are already in the list, so
        // this loop reaches them all.
        for (engine::WheelSettings& w : c.wheels) {
            w.suspensionStiffness = 40.0f;
            w.suspensionDamping = 5.0f;
            w.suspensionCompression = 3.5f;
        }
    };
    return s;
}

TestVehicleSpec SportsCar() {
    TestVehicleSpec s;
    s.name = "SportsCar";
    s.mass = 1400.0f;
    s.bodySize = {1.9f, 0.7f, 4.4f};
    s.bodyBottom = 0.2f;
    s.centerOfMassHeight = 0.35f;
    s.drive = spoton_test::TestDrive::Rear;
    s.tune = [](VehicleController& c) {
        c.maxEngineForce = 9000.0f;
        c.maxBrakeForce = 16000.0f;
        // Well above the 30 km/h the test drives, so this limit plays no part in it.
        c.topSpeed = 120.0f;
        for (engine::WheelSettings& w : c.wheels) {
            w.suspensionRestLength = 0.12f;
            w.suspensionStiffness = 60.0f;
            w.suspensionDamping = 7.0f;
            w.suspensionCompression = 5.0f;
            w.frictionSlip = 2.0f;
        }
    };
    return s;
}

// The sedan's spec has no `tune`, which BuildTestVehicle skips, so it runs on the controller's own
// default forces.
INSTANTIATE_TEST_SUITE_P(
    Table, VehicleTypes,
    ::testing::Values(Tuning{"Sedan", TestVehicleSpec{}, "the default 1200 kg sedan"},
                      Tuning{"Hatchback", Hatchback(), "a light hatchback"},
                      Tuning{"Van", Van(), "a heavy van, high centre of mass"},
                      Tuning{"SportsCar", SportsCar(), "stiff, low, strong brakes"}),
    [](const auto& info) { return std::string(info.param.name); });
