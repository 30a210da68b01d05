// The reversing guides' predicted path: straight back with the wheels straight, and with
// them turned, arcs about the car's turning point on its rear axle line, bending the way
// the tail goes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/rear_camera.h"

namespace {

using engine::Vec3;
using game::PredictReversePath;
using game::ReverseGeometry;

struct PathCase {
    const char* name;
    float steer;  // degrees, > 0 right
    const char* reason;
};

class ReversePath : public ::testing::TestWithParam<PathCase> {};

constexpr int kPoints = 12;
constexpr float kLength = 3.0f;

TEST_P(ReversePath, FollowsTheTurningCircleOfTheRearAxle) {
    const PathCase& c = GetParam();
    ReverseGeometry car;
    car.halfTrack = 0.78f;
    car.rearAxleZ = -1.3f;
    car.wheelbase = 2.6f;
    car.tailZ = -2.05f;
    Vec3 left[kPoints + 1], right[kPoints + 1];
    PredictReversePath(car, c.steer, kLength, kPoints, left, right);

    // Both lines start at the tail, a track apart.
    EXPECT_NEAR(left[0].x, -car.halfTrack, 1e-4f) << c.reason;
    EXPECT_NEAR(right[0].x, car.halfTrack, 1e-4f);
    EXPECT_NEAR(left[0].z, car.tailZ, 1e-4f);
    EXPECT_NEAR(right[0].z, car.tailZ, 1e-4f);
    for (int i = 1; i <= kPoints; ++i) {
        EXPECT_LT(left[i].z, left[i - 1].z + 1e-4f) << "always further back, point " << i;
        // The lines keep the track apart (a rigid car).
        EXPECT_NEAR(glm::length(right[i] - left[i]), 2.0f * car.halfTrack, 1e-3f);
    }
    if (c.steer == 0.0f) {
        for (int i = 0; i <= kPoints; ++i) {
            EXPECT_NEAR(left[i].x, -car.halfTrack, 1e-4f);
            EXPECT_NEAR(right[i].x, car.halfTrack, 1e-4f);
        }
        EXPECT_NEAR(left[kPoints].z, car.tailZ - kLength, 1e-3f) << "as far as the car backs";
        return;
    }
    // Turned, the car turns about a point on the rear axle line, wheelbase / tan(steering)
    // to the side of the turn: every point of a line keeps its distance to it.
    const float radius = car.wheelbase / std::tan(glm::radians(c.steer));
    const Vec3 centre(radius, 0.0f, car.rearAxleZ);
    for (const Vec3* line : {left, right}) {
        const float r0 = glm::length(line[0] - centre);
        for (int i = 1; i <= kPoints; ++i)
            EXPECT_NEAR(glm::length(line[i] - centre), r0, 2e-3f) << c.reason << ", point " << i;
    }
    // The tail goes the way the wheels are turned.
    const float sideways = (left[kPoints].x + right[kPoints].x) * 0.5f;
    if (c.steer > 0.0f)
        EXPECT_GT(sideways, 0.2f) << c.reason;
    else
        EXPECT_LT(sideways, -0.2f) << c.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Steering, ReversePath,
    ::testing::Values(PathCase{"Straight", 0.0f, "wheels straight: straight back"},
                      PathCase{"Right", 15.0f, "a little right: the tail swings right"},
                      PathCase{"Left", -15.0f, "a little left: the tail swings left"},
                      PathCase{"FullRight", 35.0f, "full lock: a tight arc"},
                      PathCase{"FullLeft", -35.0f, "full lock the other way"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
