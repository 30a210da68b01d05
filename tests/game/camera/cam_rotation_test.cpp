// The orbit of the scene camera: distance easing and zoom, pitch limits, idle drift,
// drags, gliding and set-up.
#include "game/camera/cam_rotation.h"

#include <cmath>
#include <vector>

#include "camera_fixture.h"
#include "engine/core/world.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CamRotation;

// Fixture with an orbit bound to a target 20 m ahead. The base class builds the engine first, so
// the initialisers below can create scene objects, and the orbit goes before the engine does. The
// target carries no "Player" tag, which the set-up tests rely on.
class Orbit : public spoton_test::CameraFixture {
  protected:
    Orbit() {
        orbit.targetObject = &target;
        orbit.Arrange = false;  // orbiting already, unless a test glides
    }
    // One frame, then one orbit step (the orbit reads that frame's axes).
    void Step() {
        e.Tick();
        orbit.Move(cam.transform());
    }

    engine::GameObject& target = Object("Target", {0, 0, 20});
    engine::GameObject& cam = Object("Camera");
    CamRotation orbit;
};

// Each call closes a tenth of what is left, so after n calls the gap is 7 x 0.9^n: 7, 6.3, 5.67,
// 5.103.
TEST_F(Orbit, DistanceEasesFromZeroTowardsTheNearestByATenthOfTheGapPerCall) {
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        orbit.Move(cam.transform());
        seen.push_back(orbit.currentDistance);
    }
    EXPECT_FLOAT_EQ(orbit.desiredDistance, 7.0f) << "a request of 0 is clamped to the nearest";
    EXPECT_NEAR(seen[0], 0.7f, 1e-5f);
    EXPECT_NEAR(seen[1], 0.7f + 0.63f, 1e-5f);
    EXPECT_NEAR(seen[2], 7.0f * (1.0f - std::pow(0.9f, 3.0f)), 1e-5f);
}

TEST_F(Orbit, ScrollAsksForAShareOfTheDistanceAndIsClamped) {
    struct Case {
        float notches;  // wheel notches in the frame (10 notches = 1 axis unit)
        Vec2 limits;
        float expected;
        const char* why;
    };
    const Case cases[] = {
        {10, {7, 12}, 7.0f, "+1 asks for 7 - 0.8 x 7 = 1.4: clamped to the nearest"},
        {-10, {7, 12}, 12.0f, "-1 asks for 12.6: clamped to the farthest"},
        {10, {0, 100}, 1.4f, "+1 without limits in the way: 1.4"},
        {-10, {0, 100}, 12.6f, "-1 without limits in the way: 12.6"},
    };
    // A notch takes its share from the distance asked for so far, so each case starts again from
    // 7. Carried over from the second case's 12, the third would give 12 - 0.8 x 12 = 2.4 instead
    // of 1.4.
    for (const Case& c : cases) {
        orbit.desiredDistance = 7.0f;
        orbit.DistanceMinMax = c.limits;
        input->AddScroll({0, c.notches});
        Step();
        EXPECT_NEAR(orbit.desiredDistance, c.expected, 1e-4f) << c.why;
    }
}

TEST_F(Orbit, ClampAngleWrapsOnlyBeyondAFullTurnThenClamps) {
    struct Case {
        float angle, min, max, expected;
        const char* why;
    };
    // The 350 case tells the order of the rules apart: wrapped, it would become -10, lie inside
    // -20..80 and come back as -10 rather than 80.
    const Case cases[] = {
        {-370, -360, 360, -10, "below -360 gains a turn"},
        {-370, -3, 25, -3, "then the limits"},
        {370, -360, 360, 10, "above 360 loses a turn"},
        {350, -20, 80, 80, "350 is not wrapped: clamped to the top"},
        {-10, -3, 25, -3, "inside a turn: only clamped"},
        {12, -3, 25, 12, "inside the limits: unchanged"},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CamRotation::ClampAngle(c.angle, c.min, c.max), c.expected) << c.why;
}

TEST_F(Orbit, AnIdleStepClampsAPitchOfMinus370ToTheLowestPitch) {
    // -370 gains a turn to become -10, which is then raised to the limit of -3. No drag is needed
    // for the limits to apply.
    orbit.RoationMinMax.y = -370.0f;
    Step();
    EXPECT_FLOAT_EQ(orbit.RoationMinMax.y, -3.0f);
}

TEST_F(Orbit, DragTurnsByTheGainsAndStopsAtTheHighestPitch) {
    orbit.drag = true;
    orbit.RoationMinMax = {47.0f, 20.0f};
    // MoveMouse runs the frame itself, so Move is called directly: Step would tick a second frame,
    // in which the mouse stands still.
    MoveMouse({10, -10});  // 1 axis unit right and 1 up
    orbit.Move(cam.transform());
    EXPECT_FLOAT_EQ(orbit.RoationMinMax.x, 47.0f + 4.0f) << "200 x 0.02 degrees per unit";
    EXPECT_FLOAT_EQ(orbit.RoationMinMax.y, 16.0f) << "moving up lowers the pitch";
    // 100 px down is 10 axis units, or 40 degrees: 16 + 40 = 56, cut to 25.
    MoveMouse({0, 100});
    orbit.Move(cam.transform());
    EXPECT_FLOAT_EQ(orbit.RoationMinMax.y, 25.0f) << "a drag down cannot lift the pitch above 25";
}

TEST_F(Orbit, DriftStartsOnThe51stIdleCallAndRampsToFullOnThe789thDriftCall) {
    const float startYaw = orbit.RoationMinMax.x;
    int firstDrift = 0;
    // The timer gains 0.02 a call, so the 51st call brings it to 1.02, the first clear of one
    // second. If the yaw has not moved by then, firstDrift stays 0 and the check below fails.
    for (int call = 1; call <= 51 && !firstDrift; ++call) {
        orbit.Move(cam.transform());
        if (orbit.RoationMinMax.x != startYaw)
            firstDrift = call;
    }
    EXPECT_EQ(firstDrift, 51);
    EXPECT_NEAR(orbit.idleTimer, 1.02f, 1e-5f);

    // Starts at 1 because the 51st idle call above already drifted. The bound of 2000 ends the
    // loop if the ramp never fills.
    int driftCalls = 1;
    while (orbit.idleSmooth < 1.0f && driftCalls < 2000) {
        orbit.Move(cam.transform());
        ++driftCalls;
    }
    EXPECT_EQ(driftCalls, 789);
    const float yaw = orbit.RoationMinMax.x;
    orbit.Move(cam.transform());
    EXPECT_NEAR(orbit.RoationMinMax.x - yaw, 0.2f, 1e-3f) << "full drift: 0.2 degrees per call";
}

TEST_F(Orbit, ADragResetsTheIdleTimerAndTheRamp) {
    // Calls 51 to 200 drift, so the ramp is above zero and the reset has something to clear.
    for (int i = 0; i < 200; ++i)
        orbit.Move(cam.transform());
    ASSERT_GT(orbit.idleSmooth, 0.0f);
    orbit.drag = true;
    orbit.Move(cam.transform());
    EXPECT_EQ(orbit.idleTimer, 0.0f);
    EXPECT_EQ(orbit.idleSmooth, 0.0f);
}

TEST_F(Orbit, TheModifierChordZoomsWithThePointerInsteadOfTurning) {
    orbit.drag = true;
    orbit.desiredDistance = 10.0f;
    const Vec2 angles = orbit.RoationMinMax;
    input->Press("left alt");
    input->Press("left ctrl");
    axes->SetMouseButton(engine::MouseButton::Middle, true);
    MoveMouse({0, -20});  // 2 axis units up
    orbit.Move(cam.transform());
    // 10 - 10 x 2 x 0.8 x 0.125 = 8: the scroll's share of 0.8 per unit, cut to an eighth for the
    // pointer.
    EXPECT_NEAR(orbit.desiredDistance, 10.0f - 10.0f * 2.0f * 0.02f * 40.0f * 0.125f, 1e-4f);
    EXPECT_EQ(orbit.RoationMinMax, angles) << "the chord takes the step: no turn";
}

TEST_F(Orbit, TheCameraSitsAtTheDistanceBehindTheRotationAndAboveByTheOffset) {
    orbit.RoationMinMax = {90.0f, 0.0f};  // looking along +X
    // 1000 steps are far beyond the idle delay, and drift would turn the yaw away from 90. They
    // also let the distance settle at 7, which puts the camera at (-7, 0.75, 20).
    orbit.idleRotation = false;
    for (int i = 0; i < 1000; ++i)
        Step();
    const Vec3 expected = target.transform().position() - Vec3(7, 0, 0) + Vec3(0, 0.75f, 0);
    EXPECT_NEAR(glm::distance(cam.transform().position(), expected), 0.0f, 1e-3f);
}

TEST_F(Orbit, DuringAGlideScrollStillZoomsButADragDoesNotTurn) {
    orbit.Arrange = true;
    orbit.drag = true;
    orbit.desiredDistance = 10.0f;
    const Vec2 angles = orbit.RoationMinMax;
    // Queued before MoveMouse so that the one frame it runs carries both scroll and movement. One
    // notch back is 0.1 unit: 10 + 0.1 x 0.8 x 10 = 10.8. The 50 px would turn the yaw by 20
    // degrees outside a glide.
    input->AddScroll({0, -1});
    MoveMouse({50, 0});
    orbit.Move(cam.transform());
    EXPECT_EQ(orbit.RoationMinMax, angles);
    EXPECT_NEAR(orbit.desiredDistance, 10.0f + 0.1f * 0.02f * 40.0f * 10.0f, 1e-4f);
}

TEST_F(Orbit, OffStaysStillAndOnAgainGlidesBackIntoOrbit) {
    for (int i = 0; i < 100; ++i)
        orbit.Move(cam.transform());
    orbit.SetEnable(false);
    cam.transform().SetPosition({30, 5, 0});
    orbit.Move(cam.transform());
    EXPECT_EQ(cam.transform().position(), Vec3(30, 5, 0)) << "off: the camera stays";
    EXPECT_TRUE(orbit.Arrange) << "off asks for a glide";
    orbit.SetEnable(true);
    int steps = 0;
    // The step limit keeps a glide that never arrives from hanging the test; the check on Arrange
    // then fails.
    while (orbit.Arrange && steps < 2000) {
        Step();
        ++steps;
    }
    EXPECT_FALSE(orbit.Arrange) << "the glide ends within Optimizer of the orbit point";
    EXPECT_GT(steps, 1) << "eased, not jumped";
    // Arrival is judged per axis, so the straight-line distance may be somewhat larger than
    // Optimizer.
    const Vec3 off = glm::abs(cam.transform().position() - orbit.position);
    EXPECT_LT(std::max({off.x, off.y, off.z}), orbit.Optimizer);
}

TEST_F(Orbit, SetUpTakesTheAnglesFromTheCameraAndTargetsThePlayer) {
    CamRotation fresh;
    auto& player = Object("Car", {3, 0, 3});
    // Found by its tag, not its name: the object is called "Car".
    player.SetTag("Player");
    cam.transform().SetLocalEulerAngles({12, 143, 0});
    fresh.Begin(cam.transform());
    EXPECT_EQ(fresh.targetObject.get(), &player);
    EXPECT_NEAR(fresh.RoationMinMax.x, 143.0f, 1e-3f) << "yaw: angle of the right axis";
    EXPECT_NEAR(fresh.RoationMinMax.y, 12.0f, 1e-3f) << "pitch: angle of the up axis";
    // The distance still is 0 at set-up, so the orbit point lies at the player itself, raised by
    // the offset.
    EXPECT_EQ(fresh.position, player.transform().position() + Vec3(0, 0.75f, 0));
}

TEST_F(Orbit, SetUpWithoutTargetOrPlayerMakesUpACamTargetAhead) {
    CamRotation fresh;
    // The camera is unrotated and faces +Z, so 8 m ahead of (1, 2, 3) is (1, 2, 11). The fixture's
    // own target has no tag and is passed over.
    cam.transform().SetPosition({1, 2, 3});
    fresh.Begin(cam.transform());
    engine::GameObject* made = e.world().Find("Cam Target");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(fresh.targetObject.get(), made);
    EXPECT_EQ(made->transform().position(), Vec3(1, 2, 3 + 8));
}

TEST_F(Orbit, AGoneTargetLeavesTheOrbitPointWhereItWas) {
    for (int i = 0; i < 50; ++i)
        orbit.Move(cam.transform());
    const Vec3 point = orbit.position;
    target.Destroy();
    e.Tick();
    // With a live target, 30 degrees of yaw would swing the orbit point round it, so an unchanged
    // point shows that it was not worked out again.
    orbit.RoationMinMax.x += 30.0f;
    orbit.Move(cam.transform());
    EXPECT_EQ(orbit.position, point);
}

}  // namespace
