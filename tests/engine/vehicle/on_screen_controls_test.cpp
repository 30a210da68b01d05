// The on-screen driving controls: what each asks for under the fingers, and that only
// the controls of the player's driver's control scheme take effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/joystick_control.h"
#include "engine/vehicle/pedal_control.h"
#include "engine/vehicle/steer_button_control.h"
#include "engine/vehicle/steering_wheel_control.h"
#include "engine/vehicle/tilt_control.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/control_scheme.h"
#include "tests/engine/vehicle/vehicle_test_support.h"

namespace {

using engine::DriverInputs;
using engine::Vec2;
using engine::VehicleController;
using game::ControlScheme;

// A control on a UI object laid out by its top-left corner, design px.
template <class T>
T& MakeControl(engine::Scene& scene, const char* name, Vec2 topLeft, Vec2 size) {
    // With anchor and pivot at (0, 0), the position is the top-left corner in design pixels. A
    // control at (1600, 700) sized 200x300 covers x 1600 to 1800 and y 700 to 1000, which is how
    // the touch points in the tests are chosen.
    engine::GameObject& o = scene.CreateObject(name);
    auto& rect = o.AddComponent<engine::UiRect>();
    rect.SetAnchor({0.0f, 0.0f});
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = topLeft;
    rect.sizeDelta = size;
    return o.AddComponent<T>();
}

// Gives each test an engine with input installed and a list of the controls under test. The input
// member is installed on the engine, so the engine has to be declared before it. The list holds
// plain pointers to components that belong to the scene.
struct Controls : ::testing::Test {
    template <class T>
    T& Make(const char* name, Vec2 topLeft, Vec2 size) {
        return Keep(MakeControl<T>(e.scenes().active(), name, topLeft, size));
    }
    // Registers a control that was made elsewhere, such as the tilt control, which has no rect to
    // lay out.
    template <class T>
    T& Keep(T& control) {
        made.push_back(&control);
        return control;
    }
    // What the controls made ask for this frame, in the order made.
    DriverInputs Gathered() {
        // Starts from neutral inputs each time, so nothing asked for in an earlier frame lingers
        // in the result.
        DriverInputs in;
        for (engine::OnScreenControl* c : made)
            c->Contribute(in);
        return in;
    }

    engine::Engine e;
    engine::Input& input = engine::Input::Install(e);
    std::vector<engine::OnScreenControl*> made;
};

// A point at `degrees` clockwise from "right" (screen y grows down), `r` px from `c`.
Vec2 OnCircle(Vec2 c, float r, float degrees) {
    // Because y grows downwards, a growing angle runs clockwise on the screen: 90 degrees at
    // radius 150 around (400, 700) is (400, 850), straight below the centre.
    const float a = glm::radians(degrees);
    return c + r * Vec2(std::cos(a), std::sin(a));
}

}  // namespace

TEST_F(Controls, PedalIsHeldWhileAContactIsDownOnIt) {
    auto& gas = Make<engine::PedalControl>("Gas", {1600, 700}, {200, 300});
    input.SetPointerPosition({1700, 800});
    input.SetPointerButton(true);
    e.Tick();
    EXPECT_EQ(Gathered().throttle, 1.0f) << "the mouse button counts as a finger";
    // The button stays down while the pointer leaves the pedal, whose left edge is at 1600, so the
    // pedal must test the position on each frame and not just the press.
    input.SetPointerPosition({1500, 800});
    e.Tick();
    EXPECT_FALSE(gas.held()) << "slid off the pedal";
    input.SetPointerPosition({1700, 800});
    e.Tick();
    EXPECT_TRUE(gas.held()) << "and back on";
    input.SetPointerButton(false);
    e.Tick();
    EXPECT_EQ(Gathered().throttle, 0.0f);
}

TEST_F(Controls, SteeringWheelTurnsWithTheDragAndStopsAtItsLock) {
    // The wheel covers x 200 to 600 and y 500 to 900, which puts its hub at (400, 700).
    auto& wheel = Make<engine::SteeringWheelControl>("Wheel", {200, 500}, {400, 400});
    const Vec2 centre(400, 700);
    input.TouchDown(3, OnCircle(centre, 150, 0));
    e.Tick();
    ASSERT_TRUE(wheel.grabbed());
    // A turn and a half clockwise, in 30° steps; the finger leaves the rect on the way.
    for (int deg = 30; deg <= 540; deg += 30) {
        // The steps are small because the wheel adds up the change in angle from frame to frame; a
        // position alone cannot tell 540 degrees from 180. At radius 260 the finger can be outside
        // the wheel's 200 px half-width, and the grab must survive that.
        input.TouchMove(3, OnCircle(centre, deg > 300 ? 260.0f : 150.0f, float(deg)));
        e.Tick();
    }
    EXPECT_FLOAT_EQ(wheel.wheelAngle(), wheel.maxWheelAngle);
    EXPECT_FLOAT_EQ(Gathered().steer, 1.0f);
    // Drawn turned clockwise: a negative rotation about the UI object's Z.
    const engine::Quat expected =
        glm::angleAxis(glm::radians(-wheel.maxWheelAngle), engine::Vec3(0, 0, 1));
    // A rotation and its negated quaternion are the same rotation, so the sign of the dot product
    // is dropped and a value of 1 means equal.
    EXPECT_NEAR(std::fabs(glm::dot(wheel.transform().localRotation(), expected)), 1.0f, 1e-5f);

    // Back a quarter turn: 360°.
    input.TouchMove(3, OnCircle(centre, 150, 450));
    e.Tick();
    // The finger went to 540 degrees but the wheel stopped at 450. Coming back by 90 gives 360;
    // had the part beyond the lock been remembered, the wheel would still be at 450.
    EXPECT_NEAR(wheel.wheelAngle(), 360.0f, 1e-3f) << "turning back counts from the lock";

    input.TouchUp(3, OnCircle(centre, 150, 450));
    e.RunFor(0.25);
    // The slack of 15 degrees allows for the return being made in whole frames.
    EXPECT_NEAR(wheel.wheelAngle(), 360.0f - 0.25f * wheel.returnSpeed, 15.0f)
        << "returns to the centre at its speed";
    e.RunFor(1.0);
    // Exactly zero, so the return must stop at the centre without overshooting or leaving a
    // remainder.
    EXPECT_EQ(wheel.wheelAngle(), 0.0f);
}

TEST_F(Controls, AFingerSlidingOntoTheWheelDoesNotGrabIt) {
    auto& wheel = Make<engine::SteeringWheelControl>("Wheel", {200, 500}, {400, 400});
    // The touch starts left of the wheel's edge at 200 and then crosses onto it. The last two
    // points are a quarter turn apart around the hub, so a wheel that had been grabbed would show
    // an angle.
    input.TouchDown(1, {100, 700});
    e.Tick();
    input.TouchMove(1, {550, 700});
    e.Tick();
    input.TouchMove(1, {400, 850});
    e.Tick();
    EXPECT_FALSE(wheel.grabbed());
    EXPECT_EQ(wheel.wheelAngle(), 0.0f);
}

TEST_F(Controls, JoystickSteersSidewaysAndDrivesUpAndDown) {
    auto& stick = Make<engine::JoystickControl>("Stick", {100, 600}, {300, 300});
    engine::GameObject& knobObject = e.scenes().active().CreateObject("Knob");
    auto& knob = knobObject.AddComponent<engine::UiRect>();
    stick.knob = &knob;
    const Vec2 centre(250, 750);  // radius 150 px
    // Touching at the centre asks for nothing yet, so the values checked later come from the
    // movement alone.
    input.TouchDown(0, centre);
    e.Tick();
    input.TouchMove(0, centre + Vec2(0, -400));  // far up, beyond the travel
    e.Tick();
    // Up on the screen is negative y and means throttle. The 400 px are cut to the stick's radius
    // of 150, which is full throttle.
    DriverInputs in = Gathered();
    EXPECT_FLOAT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    EXPECT_EQ(knob.anchoredPosition, Vec2(0, -150)) << "the knob stays within the travel";

    // Left and down at once, about 106 px from the centre and so within the travel: steering goes
    // negative and the lower half brakes instead of driving.
    input.TouchMove(0, centre + Vec2(-75, 75));
    e.Tick();
    in = Gathered();
    EXPECT_LT(in.steer, -0.3f);
    EXPECT_GT(in.brake, 0.3f);
    EXPECT_EQ(in.throttle, 0.0f);

    // 5 px of 150 is a deflection of about 0.03, below the dead zone of 0.1.
    input.TouchMove(0, centre + Vec2(5, 0));
    e.Tick();
    EXPECT_EQ(stick.value(), Vec2(0, 0)) << "inside the dead zone";

    // Let go away from the centre on purpose, so that the zero comes from the release and not from
    // where the finger was.
    input.TouchUp(0, centre + Vec2(100, 0));
    e.Tick();
    EXPECT_EQ(stick.value(), Vec2(0, 0)) << "springs back when let go";
}

struct TiltCase {
    const char* name;
    float roll;  // device roll, degrees
    float steer;
};

// Combines the fixture with test parameters. Controls already derives from the test base class, so
// only the parameter interface is added here.
class Tilting : public Controls, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(Tilting, SteersByTheDevice) {
    const TiltCase& c = GetParam();
    Keep(e.scenes().active().CreateObject("Tilt").AddComponent<engine::TiltControl>());
    const float a = glm::radians(c.roll);
    // The reading is gravity turned by the roll: level gives (0, 9.81, 0), and 14 degrees to the
    // right gives an x of about -2.37.
    input.SetAcceleration(9.81f * engine::Vec3(-std::sin(a), std::cos(a), 0.0f));
    e.Tick();
    // The first 3 degrees are dead and the next 22 reach full steer: 14 degrees gives (14 - 3) /
    // 22 = 0.5, and -60 is cut to -1.
    EXPECT_NEAR(Gathered().steer, c.steer, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tilting,
                         ::testing::Values(TiltCase{"Upright", 0.0f, 0.0f},
                                           TiltCase{"WithinDeadZone", -2.5f, 0.0f},
                                           TiltCase{"HalfwayRight", 14.0f, 0.5f},
                                           TiltCase{"BeyondTheLockLeft", -60.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a desktop the mouse tilts by a drag from where its button went down; hovering (and
// so reaching for the gas pedal at the screen's right) steers nothing.
struct MouseTiltCase {
    const char* name;
    bool button;  // held from `from` to `to`; else the mouse only moves
    float from;   // pointer x, design px
    float to;     // pointer x, design px
    float steer;
};

class MouseTilting : public Controls, public ::testing::WithParamInterface<MouseTiltCase> {};

TEST_P(MouseTilting, StandsInForTheDeviceByADrag) {
    const MouseTiltCase& c = GetParam();
    auto& tilt = Keep(e.scenes().active().CreateObject("Tilt").AddComponent<engine::TiltControl>());
    input.SetPointerPosition({c.from, 300.0f});
    if (c.button)
        input.SetPointerButton(true);
    // This tick comes between the press and the move, so the control sees where the button went
    // down before the pointer travels; the drag is measured from there.
    e.Tick();
    input.SetPointerPosition({c.to, 300.0f});
    e.Tick();
    EXPECT_NEAR(Gathered().steer, c.steer, 1e-4f);
    input.SetPointerButton(false);
    e.Tick();
    EXPECT_EQ(Gathered().steer, 0.0f) << "let go, the device lies level";
    EXPECT_EQ(tilt.tiltAngle(), 0.0f);
}

// A span of 300 px stands for 25 degrees. Half of it, 150 px, is 12.5 degrees, and the dead zone
// leaves (12.5 - 3) / 22, about 0.43. Hovering over 960 px without the button steers nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseTilting,
    ::testing::Values(MouseTiltCase{"HoverAtTheRightEdge", false, 960.0f, 1920.0f, 0.0f},
                      MouseTiltCase{"ClickWithoutDragging", true, 1800.0f, 1800.0f, 0.0f},
                      MouseTiltCase{"DragOneSpanRight", true, 1000.0f, 1300.0f, 1.0f},
                      MouseTiltCase{"DragBeyondTheSpanLeft", true, 1700.0f, 900.0f, -1.0f},
                      MouseTiltCase{"DragHalfASpanLeft", true, 1700.0f, 1550.0f,
                                    -(12.5f - 3.0f) / 22.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, TheTiltSchemesGasPedalKeepsTheMouseThatPressedItWhileItDragsToSteer) {
    Keep(e.scenes().active().CreateObject("Tilt").AddComponent<engine::TiltControl>());
    auto& gas = Make<engine::PedalControl>("Gas", {1640, 700}, {200, 300});
    // Without this a pedal lets go when the contact slides off it. Here the same mouse has to hold
    // the gas and steer, so the press must stay with the pedal it began on.
    gas.keepsItsContact = true;
    auto& brake = Make<engine::PedalControl>("Brake", {1400, 800}, {200, 200});
    brake.pedal = engine::PedalControl::Pedal::Brake;
    brake.keepsItsContact = true;
    input.SetPointerPosition({1740, 850});
    input.SetPointerButton(true);
    e.Tick();
    DriverInputs in = Gathered();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, 0.0f) << "a click on the gas at the right drives straight on";
    // The point lies inside the brake's area of x 1400 to 1600 and y 800 to 1000, so a pedal that
    // took sliding contacts would be pressed here.
    input.SetPointerPosition({1440, 850});  // one span left, over the brake
    e.Tick();
    in = Gathered();
    EXPECT_EQ(in.throttle, 1.0f) << "still held";
    EXPECT_EQ(in.brake, 0.0f) << "dragged over, the brake is not pressed";
    EXPECT_FLOAT_EQ(in.steer, -1.0f);
    input.SetPointerButton(false);
    e.Tick();
    in = Gathered();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.steer, 0.0f);
}

TEST_F(Controls, TheTiltHintSaysHowToSteerOnThisDevice) {
    engine::GameObject& panel = e.scenes().active().CreateObject("Tilt");
    auto& tilt = panel.AddComponent<engine::TiltControl>();
    auto& hint = e.scenes().active().CreateObject("Hint").AddComponent<engine::Text>();
    tilt.hint = &hint;
    e.Tick();
    EXPECT_EQ(hint.text, tilt.mouseHint);
    // The first reading from the accelerometer is what tells the control that the device can be
    // tilted, and the hint changes on the next frame.
    input.SetAcceleration({0.0f, -9.81f, 0.0f});
    e.Tick();
    EXPECT_EQ(hint.text, tilt.deviceHint);
}

struct SchemeCase {
    ControlScheme scheme;
    float steer;  // what the touched controls of this scheme ask for
    float brake;
};

class ActiveScheme : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ActiveScheme, OnlyItsControlsTakeEffect) {
    // One control of every scheme, each held by a finger of its own; the vehicle hears
    // only the driver's scheme's.
    spoton_test::DrivingWorld world;
    VehicleController& car = spoton_test::BuildTestVehicle(world.scene());
    engine::Scene& scene = world.scene();
    engine::Input& in = world.input;
    // The return type has to be a reference: returning the list by value would add the controls to
    // a copy, and the driver would never see them.
    auto of = [&](ControlScheme scheme) -> auto& {
        return world.driver->schemeControls[std::size_t(scheme)];
    };
    auto& right = MakeControl<engine::SteerButtonControl>(scene, "Right", {0, 0}, {200, 200});
    right.side = engine::SteerButtonControl::Side::Right;
    of(ControlScheme::TouchButtons).push_back(&right);
    auto& brake = MakeControl<engine::PedalControl>(scene, "Brake", {0, 300}, {200, 200});
    brake.pedal = engine::PedalControl::Pedal::Brake;
    of(ControlScheme::TouchButtons).push_back(&brake);
    of(ControlScheme::SteeringWheel)
        .push_back(
            &MakeControl<engine::SteeringWheelControl>(scene, "Wheel", {400, 0}, {400, 400}));
    of(ControlScheme::Joystick)
        .push_back(&MakeControl<engine::JoystickControl>(scene, "Stick", {1000, 0}, {300, 300}));
    of(ControlScheme::Tilt)
        .push_back(&scene.CreateObject("Tilt").AddComponent<engine::TiltControl>());

    // The four rects do not overlap, so each finger touches one control alone.
    in.TouchDown(1, {100, 100});                    // steer-right button
    in.TouchDown(2, {100, 400});                    // touch-buttons brake pedal
    in.TouchDown(3, OnCircle({600, 200}, 150, 0));  // wheel, at its right
    in.TouchDown(4, {1150, 150});                   // joystick, at its centre
    const float tilt = glm::radians(14.0f);
    in.SetAcceleration(9.81f * engine::Vec3(-std::sin(tilt), std::cos(tilt), 0.0f));
    // The touches have to be seen where they went down before they move: the wheel measures its
    // turn from the point where it was grabbed.
    world.engine.Tick();
    in.TouchMove(3, OnCircle({600, 200}, 150, 90));  // wheel turned 90° clockwise
    in.TouchMove(4, {1150 + 75, 150});               // stick half way right
    // The scheme is chosen while all the controls are already held, so what counts is the scheme
    // in force when the inputs are gathered.
    world.driver->SetControlScheme(GetParam().scheme);
    world.engine.RunFor(0.1);

    // The wheel gives 90 / 450 = 0.2. The stick is at 75 / 150 = 0.5, and its dead zone of 0.1
    // leaves 0.4 / 0.9, about 0.44.
    EXPECT_NEAR(car.lastInputs().steer, GetParam().steer, 1e-4f);
    EXPECT_EQ(car.lastInputs().brake, GetParam().brake);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, ActiveScheme,
    ::testing::Values(SchemeCase{ControlScheme::TouchButtons, 1.0f, 1.0f},
                      SchemeCase{ControlScheme::SteeringWheel, 90.0f / 450.0f, 0.0f},
                      SchemeCase{ControlScheme::Tilt, 0.5f, 0.0f},
                      SchemeCase{ControlScheme::Joystick, (0.5f - 0.1f) / 0.9f, 0.0f}),
    [](const auto& info) { return std::string(game::ControlSchemeName(info.param.scheme)); });

TEST_F(Controls, APedalPressedBetweenFramesDrivesInThatFrame) {
    spoton_test::DrivingWorld world;
    VehicleController& car = spoton_test::BuildTestVehicle(world.scene());
    engine::GameObject& o = world.scene().CreateObject("Gas");
    o.AddComponent<engine::UiRect>();  // 100 x 100 at the screen's centre
    // No scheme is set in this test, so the pedal goes into the list of the scheme the driver
    // starts with.
    world.driver->schemeControls[std::size_t(ControlScheme::SteeringWheel)].push_back(
        &o.AddComponent<engine::PedalControl>());
    world.engine.RunFor(0.5);
    world.input.TouchDown(0, {960, 540});
    // The touch and the physics step fall in the same frame, so the pedal must be read before the
    // vehicle steps, or the throttle would arrive a frame late.
    world.engine.TickSeconds(0.02);  // one physics step
    EXPECT_EQ(car.lastInputs().throttle, 1.0f);
}

TEST_F(Controls, TheWheelPictureTurnsWithKeyboardAndControllerSteeringWithoutAddingToIt) {
    spoton_test::DrivingWorld world;
    VehicleController& car = spoton_test::BuildTestVehicle(world.scene());
    auto& wheel =
        MakeControl<engine::SteeringWheelControl>(world.scene(), "Wheel", {200, 500}, {400, 400});
    world.engine.RunFor(0.2);
    world.input.Press("right");
    world.engine.RunFor(0.6);  // the car's wheels reach full lock
    EXPECT_FLOAT_EQ(car.lastInputs().steer, 1.0f);
    // The shown angle follows the car's steering, whatever its source, while wheelAngle holds what
    // a finger has turned. Feeding the shown angle back into the inputs would count the same
    // steering twice.
    EXPECT_FLOAT_EQ(wheel.shownAngle(), wheel.maxWheelAngle) << "drawn turned right";
    EXPECT_EQ(wheel.wheelAngle(), 0.0f) << "the wheel itself asks for nothing";
    world.input.Release("right");
    // The third value is the steering. Half left should draw the wheel at -0.5 x 450 = -225
    // degrees.
    world.input.SetPadDrive(0.0f, 0.0f, -0.5f);
    world.engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(car.lastInputs().steer, -0.5f) << "a controller's stick, not doubled";
    EXPECT_NEAR(wheel.shownAngle(), -0.5f * wheel.maxWheelAngle, 1.0f);
    world.input.SetPadDrive(0.0f, 0.0f, 0.0f);
    world.engine.RunFor(0.6);
    // With the stick centred the picture must come back to straight by itself, since no finger is
    // there to turn it.
    EXPECT_NEAR(wheel.shownAngle(), 0.0f, 1e-3f);
}
