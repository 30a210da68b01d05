// The vehicle controller's engine-wide state and lights: the active player vehicle, which
// vehicle the player's input drives, the indicators and the brake and reversing lights.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/vehicle/player_seat.h"
#include "tests/engine/vehicle/vehicle_test_support.h"

namespace {

using engine::IndicatorMode;
using engine::VehicleController;
using spoton_test::BuildTestVehicle;
using spoton_test::DrivingWorld;
using spoton_test::TestVehicleSpec;

// Checks which vehicle the player's input reaches and what the indicator lamps show. The fixture's
// world starts without a car, because the number of cars and the order of building them decide the
// outcome. The newest player-controlled vehicle becomes its engine's active player; `world.driver`
// sits in that engine's seat and turns keys into inputs for it, while SetDriverInputs hands inputs
// to one vehicle straight from code. Some changes show at once and others only when a frame ends,
// so it matters where a test ticks.
TestVehicleSpec Named(const char* name) {
    TestVehicleSpec s;
    s.name = name;
    return s;
}

struct VehicleState : ::testing::Test {
    VehicleState() { engine::Log::SetEchoToStderr(false); }
    ~VehicleState() override { engine::Log::SetEchoToStderr(true); }
    DrivingWorld world;
};

}  // namespace

TEST_F(VehicleState, ActivePlayerIsTheNewestAndClearsWhenDestroyed) {
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), nullptr);
    VehicleController& a = BuildTestVehicle(world.scene(), Named("A"), {-5, 0, 0});
    // Expected before any frame has run: building the car is enough to make it the active one.
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), &a);
    VehicleController& b = BuildTestVehicle(world.scene(), Named("B"), {5, 0, 0});
    world.engine.Tick();
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), &b);

    // Destruction is put off to the end of the frame, so `b` stays readable until the next Tick.
    b.gameObject().Destroy();
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), &b)
        << "readable until the end of the frame";
    world.engine.Tick();
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), nullptr) << "cleared, not handed back";

    // Switching `a` off and on makes it count as newly arrived, the way back for a car that was
    // not given the role when `b` went.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), &a) << "enabled again: the newest";
}

TEST_F(VehicleState, AVehicleMadeNonPlayerAfterItWasAddedNeverTakesOver) {
    VehicleController& a = BuildTestVehicle(world.scene(), Named("Player"));
    TestVehicleSpec parked = Named("Parked");
    // `tune` runs after the controller has been added to its object, so the flag is cleared on a
    // vehicle that already exists. The car built earlier must keep the role all the same.
    parked.tune = [](VehicleController& c) { c.playerControlled = false; };
    BuildTestVehicle(world.scene(), parked, {6, 0, 0});
    world.engine.Tick();
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), &a);
}

TEST_F(VehicleState, InputDrivesOnlyTheActivePlayerVehicle) {
    // The cars stand 10 m apart and are 1.8 m wide, so none can push another and give it speed.
    VehicleController& a = BuildTestVehicle(world.scene(), Named("A"), {-5, 0, 0});
    VehicleController& b = BuildTestVehicle(world.scene(), Named("B"), {5, 0, 0});
    TestVehicleSpec scripted = Named("Scripted");
    scripted.tune = [](VehicleController& c) { c.playerControlled = false; };
    VehicleController& c = BuildTestVehicle(world.scene(), scripted, {15, 0, 0});
    for (VehicleController* v : {&a, &b, &c})
        v->StartEngine();
    engine::DriverInputs reverse;
    // Full brake from a standstill ends in reverse, the opposite of what the held gas key would
    // do. The sign of `c`'s speed therefore tells which source drove it.
    reverse.brake = 1.0f;
    c.SetDriverInputs(reverse);
    world.input.Press("up");
    world.engine.RunFor(3.0);
    EXPECT_EQ(VehicleController::ActivePlayer(world.engine), &b);
    EXPECT_GT(b.speed(), 5.0f);
    EXPECT_LT(std::fabs(a.speed()), 0.05f);
    EXPECT_LT(c.speed(), -3.0f) << "a scripted driver drives its own vehicle";
}

struct BlinkCase {
    IndicatorMode mode;
    float timeScale;
    std::vector<bool> lamp;  // after 0.1, 0.5, 0.9 and 1.3 s of real time
    const char* why;
};

class Indicators : public VehicleState, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(Indicators, BlinkEveryPointFourSecondsOfScaledTime) {
    const BlinkCase& c = GetParam();
    VehicleController& car = BuildTestVehicle(world.scene());
    world.engine.RunFor(1.0);
    world.engine.time().SetTimeScale(c.timeScale);
    car.SetIndicatorMode(c.mode);
    std::vector<bool> seen;
    double ran = 0.0;
    // The times count from the moment the mode was set, so RunFor gets only the difference: 0.1 s,
    // then 0.4 s three times. At normal speed each sample falls 0.1 s after a switch, clear of
    // rounding to whole frames.
    for (double at : {0.1, 0.5, 0.9, 1.3}) {
        world.engine.RunFor(at - ran);
        ran = at;
        seen.push_back(car.indicatorLampOn());
    }
    EXPECT_EQ(seen, c.lamp) << c.why;
    EXPECT_EQ(car.indicatorMode(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Indicators,
    ::testing::Values(
        BlinkCase{IndicatorMode::Left, 1.0f, {true, false, true, false}, "on 0.4 s, off 0.4 s"},
        BlinkCase{IndicatorMode::All, 1.0f, {true, false, true, false}, "hazard lights blink"},
        BlinkCase{IndicatorMode::Right, 0.5f, {true, true, false, false}, "half speed"},
        BlinkCase{IndicatorMode::Off, 1.0f, {false, false, false, false}, "dark"}));

TEST_F(VehicleState, ChangingTheIndicatorModeRestartsTheBlinkLit) {
    VehicleController& car = BuildTestVehicle(world.scene());
    car.SetIndicatorMode(IndicatorMode::Left);
    // Half a second lies in the dark part, 0.4 to 0.8 s, so a restart would show at once as a lit
    // lamp.
    world.engine.RunFor(0.5);
    ASSERT_FALSE(car.indicatorLampOn());
    car.SetIndicatorMode(IndicatorMode::Left);
    EXPECT_FALSE(car.indicatorLampOn()) << "the same mode keeps its rhythm";
    car.SetIndicatorMode(IndicatorMode::Right);
    EXPECT_TRUE(car.indicatorLampOn());
}

TEST(TwoEngines, ShareNoPlayerVehicleNorDriver) {
    // Each engine has its own player's seat: a key held in one drives only its own car,
    // and a car made in one never becomes the other's player vehicle.
    DrivingWorld first, second;
    VehicleController& a = BuildTestVehicle(first.scene(), Named("A"));
    VehicleController& b = BuildTestVehicle(second.scene(), Named("B"));
    a.StartEngine();
    b.StartEngine();
    first.input.Press("up");
    // 180 frames are three seconds. Both engines are ticked in turn, so `b` has the same time to
    // move and stands still only for want of input.
    for (int i = 0; i < 180; ++i) {
        first.engine.Tick();
        second.engine.Tick();
    }
    EXPECT_EQ(VehicleController::ActivePlayer(first.engine), &a);
    EXPECT_EQ(VehicleController::ActivePlayer(second.engine), &b);
    EXPECT_GT(a.speed(), 5.0f);
    EXPECT_LT(std::fabs(b.speed()), 0.05f);
    EXPECT_EQ(engine::PlayerSeat::Of(first.engine).driver(), first.driver);
    EXPECT_EQ(engine::PlayerSeat::Of(second.engine).driver(), second.driver);
}

TEST_F(VehicleState, TheKeysThatDriveAreTheDriversBindings) {
    VehicleController& car = BuildTestVehicle(world.scene());
    car.StartEngine();
    // Replaces the whole list loaded by DrivingWorld, after the driver was made, so the bindings
    // must be read while driving and not just once at the start.
    world.driver->keys.gas = {"i"};
    world.engine.RunFor(0.5);
    world.input.Press("up");
    world.engine.RunFor(1.0);
    EXPECT_EQ(car.lastInputs().throttle, 0.0f) << "no longer bound";
    world.input.Press("i");
    world.engine.RunFor(2.0);
    EXPECT_EQ(car.lastInputs().throttle, 1.0f);
    EXPECT_GT(car.speed(), 5.0f);
}

TEST_F(VehicleState, WithoutADriverOnlyCodeDrivesThePlayerVehicle) {
    VehicleController& car = BuildTestVehicle(world.scene());
    car.StartEngine();
    // Switching the driver's object off empties the seat at once, with no frame in between. The
    // "up" key pressed next stays down to the end of the test.
    world.driver->gameObject().SetActive(false);
    EXPECT_EQ(engine::PlayerSeat::Of(world.engine).driver(), nullptr);
    world.input.Press("up");
    world.engine.RunFor(1.0);
    EXPECT_EQ(car.lastInputs().throttle, 0.0f) << "nobody reads the keys";
    engine::DriverInputs gas;
    gas.throttle = 0.5f;
    car.SetDriverInputs(gas);
    world.engine.RunFor(0.5);
    EXPECT_EQ(car.lastInputs().throttle, 0.5f);
    world.driver->gameObject().SetActive(true);
    world.engine.RunFor(0.5);
    // The key gives 1.0 and the code still gives 0.5; merged, they must come to 1.0 and not 1.5.
    EXPECT_EQ(car.lastInputs().throttle, 1.0f) << "back in the seat: the key and the code merge";
}
