// The chase camera: where it sits behind the active player vehicle, how smoothly it
// follows, and that it holds still with nothing to follow.
#include "engine/vehicle/chase_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/vehicle/vehicle_test_support.h"

namespace {

using engine::Vec3;
using engine::VehicleController;
using spoton_test::BuildTestVehicle;
using spoton_test::DrivingWorld;

struct Chase : ::testing::Test {
    DrivingWorld world;
    engine::ChaseCamera& camera =
        world.scene().CreateObject("DrivingCamera").AddComponent<engine::ChaseCamera>();

    Vec3 CameraPosition() const { return camera.transform().position(); }
};

// Standard deviation of the lengths of consecutive steps of a path.
float StepSpread(const std::vector<Vec3>& path) {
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
    EXPECT_LT(StepSpread(cameraPath), 0.25f * StepSpread(vehiclePath));
    const Vec3 behind = car.transform().position() - car.transform().forward() * camera.distance;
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
    world.engine.Tick();
    const Vec3 still = CameraPosition();
    world.engine.RunFor(1.0);
    EXPECT_EQ(CameraPosition(), still);
    EXPECT_EQ(camera.following(), nullptr);

    VehicleController& next = BuildTestVehicle(world.scene(), {}, {100, 0, 100}, 180.0f);
    world.engine.Tick();
    EXPECT_NEAR(CameraPosition().z, next.transform().position().z + camera.distance, 0.05f)
        << "behind the new vehicle at once, no swoop across the level";
}
