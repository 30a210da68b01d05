// The chase camera: where it sits behind the active player vehicle, how smoothly it
// follows, and that it holds still with nothing to follow.
#include "engine/vehicle/chase_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "tests/engine/vehicle/vehicle_test_support.h"

namespace {

using engine::Vec3;
using engine::VehicleController;
using spoton_test::BuildTestVehicle;
using spoton_test::DrivingWorld;

// The camera is created in the world's scene by a member initialiser. Members are initialised in
// the order they are declared, so the world has to stay above the camera.
struct Chase : ::testing::Test {
    DrivingWorld world;
    engine::ChaseCamera& camera =
        world.scene().CreateObject("DrivingCamera").AddComponent<engine::ChaseCamera>();

    Vec3 CameraPosition() const { return camera.transform().position(); }
};

// Standard deviation of the lengths of consecutive steps of a path.
float StepSpread(const std::vector<Vec3>& path) {
    // A path of fewer than two points gives no steps. The divisions by the step count sit inside
    // the loops, so that case returns 0 instead of dividing by zero. Steps of 0, 1 and 2 have mean
    // 1 and variance 2/3, which gives about 0.82.
    std::vector<float> steps;
    for (std::size_t i = 1; i < path.size(); ++i)
        steps.push_back(glm::length(path[i] - path[i - 1]));
    float mean = 0.0f;
    for (float s : steps)
        mean += s / float(steps.size());
    float var = 0.0f;
    for (float s : steps)
        var += (s - mean) * (s - mean) / float(steps.size());
    return std::sqrt(var);
}

}  // namespace

TEST_F(Chase, SitsBehindAndAboveLookingAheadOfTheVehicle) {
    // Facing +X: behind is −X.
    VehicleController& car = BuildTestVehicle(world.scene(), {}, {10, 0, 20}, 90.0f);
    // A single tick has to be enough: the camera takes its place behind a newly found vehicle at
    // once instead of gliding there.
    world.engine.Tick();
    const Vec3 at = car.transform().position();
    EXPECT_NEAR(CameraPosition().x, at.x - camera.distance, 0.05f);
    EXPECT_NEAR(CameraPosition().y, at.y + camera.height, 0.05f);
    EXPECT_NEAR(CameraPosition().z, at.z, 0.05f);
    const Vec3 view = camera.transform().forward();
    EXPECT_GT(view.x, 0.9f) << "looks the way the vehicle faces";
    EXPECT_LT(view.y, 0.0f) << "and down at it";
    EXPECT_EQ(camera.following(), &car);
}

TEST_F(Chase, GlidesOverThePhysicsStepsWithoutJitter) {
    VehicleController& car = BuildTestVehicle(world.scene());
    car.StartEngine();
    car.topSpeed = 30.0f;
    world.input.Press("up");
    world.engine.RunFor(12.0);  // steady speed by now
    std::vector<Vec3> vehiclePath, cameraPath;
    for (int i = 0; i < 120; ++i) {
        world.engine.Tick();
        vehiclePath.push_back(car.transform().position());
        cameraPath.push_back(CameraPosition());
    }
    // 50 steps per second seen at 60 frames per second: the vehicle moves 0, 1 or 2 steps
    // a frame; the camera must not pass that on.
    EXPECT_GT(StepSpread(vehiclePath), 0.05f);
    // The check above comes first for a reason: the vehicle's own path must be uneven, or a smooth
    // camera path would prove nothing.
    EXPECT_LT(StepSpread(cameraPath), 0.25f * StepSpread(vehiclePath));
    const Vec3 behind = car.transform().position() - car.transform().forward() * camera.distance;
    // Height is set to zero on both sides so that only the distance over the ground counts. The
    // slack of 1.5 leaves room for the camera to trail a moving vehicle; the test that ends at a
    // standstill allows 0.2.
    EXPECT_LT(
        glm::length(Vec3(CameraPosition().x, 0, CameraPosition().z) - Vec3(behind.x, 0, behind.z)),
        1.5f)
        << "keeps up at speed";
}

TEST_F(Chase, FollowsTheVehicleRoundATurn) {
    VehicleController& car = BuildTestVehicle(world.scene());
    car.StartEngine();
    world.input.SetDriveAxes(0.5f, 1.0f);
    world.engine.RunFor(6.0);
    world.input.SetDriveAxes(0.0f, 0.0f);
    world.input.Press("space");
    world.engine.RunFor(4.0);  // stopped; the camera settles
    const Vec3 behind = car.transform().position() - car.transform().forward() * camera.distance;
    EXPECT_LT(
        glm::length(Vec3(CameraPosition().x, 0, CameraPosition().z) - Vec3(behind.x, 0, behind.z)),
        0.2f);
}

TEST_F(Chase, StaysPutWithNoVehicleAndTakesANewOneAtOnce) {
    VehicleController& car = BuildTestVehicle(world.scene());
    world.engine.RunFor(0.5);
    car.gameObject().Destroy();
    // The position is sampled after this tick, so the comparison covers only the time in which the
    // camera has nothing to follow.
    world.engine.Tick();
    const Vec3 still = CameraPosition();
    world.engine.RunFor(1.0);
    // Exact equality is meant: without a target the camera must not drift at all.
    EXPECT_EQ(CameraPosition(), still);
    EXPECT_EQ(camera.following(), nullptr);

    VehicleController& next = BuildTestVehicle(world.scene(), {}, {100, 0, 100}, 180.0f);
    world.engine.Tick();
    // A heading of 180 degrees faces -Z, so behind the vehicle is at a larger z.
    EXPECT_NEAR(CameraPosition().z, next.transform().position().z + camera.distance, 0.05f)
        << "behind the new vehicle at once, no swoop across the level";
}

namespace {

// The camera's heading on the ground, radians (as the vehicle's: from +Z towards +X).
float Heading(const Vec3& v) {
    // +Z gives 0 and +X gives a quarter turn. The result jumps from pi to -pi at -Z, so two
    // headings cannot simply be subtracted.
    return std::atan2(v.x, v.z);
}

}  // namespace

// The camera's path over a drive forwards and round a turn, in a fresh world.
std::vector<std::pair<Vec3, engine::Quat>> ForwardDrive(bool lookBack) {
    // Both runs start from a world of their own, so the flag passed in is the only thing that
    // differs between them.
    DrivingWorld w;
    auto& cam = w.scene().CreateObject("DrivingCamera").AddComponent<engine::ChaseCamera>();
    cam.lookBackInReverse = lookBack;
    VehicleController& car = BuildTestVehicle(w.scene());
    car.StartEngine();
    std::vector<std::pair<Vec3, engine::Quat>> path;
    for (int i = 0; i < 400; ++i) {
        // The first axis is gas, the second steering: 150 frames straight on, 150 at full steer to
        // one side, then 100 at half steer to the other.
        w.input.SetDriveAxes(0.6f, i < 150 ? 0.0f : (i < 300 ? 1.0f : -0.5f));
        w.engine.Tick();
        path.emplace_back(cam.transform().position(), cam.transform().rotation());
    }
    EXPECT_FALSE(cam.lookingBack());
    return path;
}

TEST(ChaseForwards, LookingBackInReverseChangesNothingWhileDrivingForwards) {
    const auto plain = ForwardDrive(false);
    const auto swinging = ForwardDrive(true);
    // The sizes are checked first because the loop indexes both paths by the length of one.
    ASSERT_EQ(plain.size(), swinging.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The runs are compared exactly, without a tolerance, since the same inputs must give the
        // same frames. Stopping at the first difference names the frame where the paths part.
        ASSERT_EQ(plain[i].first, swinging[i].first) << "frame " << i;
        ASSERT_EQ(plain[i].second, swinging[i].second) << "frame " << i;
    }
}

TEST_F(Chase, SwingsRoundToLookBackWhileReversingAndBackAfter) {
    camera.lookBackInReverse = true;
    VehicleController& car = BuildTestVehicle(world.scene());
    car.StartEngine();
    world.engine.RunFor(0.5);
    EXPECT_FALSE(camera.lookingBack());
    // The brake held at a stop puts it in reverse (automatic handling).
    world.input.SetDriveAxes(-1.0f, 0.0f);
    float lastHeading = Heading(camera.transform().forward());
    float biggestStep = 0.0f;
    bool sawMiddle = false;
    for (int i = 0; i < 180; ++i) {
        world.engine.Tick();
        const float h = Heading(camera.transform().forward());
        // The remainder brings the difference into the range -pi to pi. Going from 3.1 to -3.1 is
        // -6.2 when subtracted but a real turn of 0.08, and without this it would count as a huge
        // step.
        biggestStep = std::max(biggestStep, std::fabs(std::remainder(h - lastHeading, 6.2831853f)));
        lastHeading = h;
        // The swing runs from near 0 behind the vehicle to near 1 ahead of it. A value between 0.3
        // and 0.7 must be seen on some frame, which a cut from one end to the other would not
        // produce.
        sawMiddle = sawMiddle || (camera.swing() > 0.3f && camera.swing() < 0.7f);
    }
    EXPECT_TRUE(camera.lookingBack());
    EXPECT_TRUE(sawMiddle) << "it swings through the side, it does not cut";
    EXPECT_LT(biggestStep, 0.2f) << "no frame turns the view by more than ~11 degrees";
    EXPECT_GT(camera.swing(), 0.97f);
    const Vec3 forward = car.transform().forward();
    const Vec3 toLens = CameraPosition() - car.transform().position();
    // The dot product with the vehicle's forward direction is positive when the camera is ahead of
    // it; in the normal place behind it would be about minus the distance.
    EXPECT_GT(glm::dot(Vec3(toLens.x, 0, toLens.z), forward), camera.distance * 0.9f)
        << "ahead of the nose";
    EXPECT_GT(toLens.y, camera.reverseHeight - 0.2f) << "higher, to see past the car";
    EXPECT_LT(glm::dot(camera.transform().forward(), forward), -0.8f) << "looking back";

    // Forwards again (the gas brakes, then at a stop drives on): back behind, at the
    // forward height.
    world.input.SetDriveAxes(1.0f, 0.0f);
    world.engine.RunFor(3.0);
    world.input.SetDriveAxes(0.0f, 0.0f);
    world.input.Press("space");
    world.engine.RunFor(4.0);
    EXPECT_FALSE(camera.lookingBack());
    EXPECT_LT(camera.swing(), 0.01f);
    const Vec3 behind = car.transform().position() - car.transform().forward() * camera.distance;
    EXPECT_LT(
        glm::length(Vec3(CameraPosition().x, 0, CameraPosition().z) - Vec3(behind.x, 0, behind.z)),
        0.2f);
    EXPECT_NEAR(CameraPosition().y - car.transform().position().y, camera.height, 0.1f);
}

TEST_F(Chase, NeutralInReverseDoesNotSwing) {
    camera.lookBackInReverse = true;
    VehicleController& car = BuildTestVehicle(world.scene());
    car.StartEngine();
    car.SetSemiAutomatic(true);
    car.SetNeutral(true);
    car.StartRoutine("ChangeGear", car.ChangeGear(-1));
    world.engine.RunFor(2.0);
    // The gear change runs as a routine over several frames. Asserting the gear first matters,
    // because the camera checks below would also hold for a vehicle that had never reached
    // reverse.
    ASSERT_EQ(car.currentGear(), -1);
    EXPECT_FALSE(camera.lookingBack());
    EXPECT_LT(camera.swing(), 0.01f);
}
