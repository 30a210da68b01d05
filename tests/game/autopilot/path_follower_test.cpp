// The path follower driving the real hatchback with its own inputs, on a straight segment
// forwards and on a curved one in reverse, in the open lots of levels 1 and 7.
#include <algorithm>
#include <cmath>

#include "autopilot_fixture.h"
#include "game/autopilot/drive_path.h"
#include "game/autopilot/path_follower.h"
#include "game/autopilot/path_planner.h"

using game::DrivePath;
using game::PathFollower;
using game::PlanPose;

namespace {

class Follower : public spoton_test::AutopilotFixture {
  protected:
    struct Outcome {
        bool arrived = false;      // stopped at the segment's end
        float worstOffset = 0.0f;  // largest offset of the rear axle from the path, m
        float endError = 0.0f;     // distance from the segment's end when stopped, m
        float travelled = 0.0f;    // signed metres along the car's heading
    };

    // Selects the gear of `path`'s only segment and drives it, at most `seconds`.
    Outcome Drive(const DrivePath& path, float seconds) {
        EXPECT_EQ(path.segments.size(), 1u);
        const bool reverse = path.segments[0].reverse;
        Gm().ChangeGear(reverse ? 2 : 0);
        Run(0.5);
        EXPECT_EQ(Car()->currentGear() < 0, reverse);
        PathFollower follower;
        follower.Start(path, 0, Model().wheelbase, Model().lockDegrees, Car()->steerSpeed);
        Outcome out;
        const PlanPose start = AxlePose();
        for (int i = 0; i < int(seconds / 0.02f) && !out.arrived; ++i) {
            const PathFollower::Command cmd =
                follower.Step(AxlePose(), Car()->speed() / 3.6f, 5.0f, 0.02f);
            Car()->SetDriverInputs(cmd.inputs);
            Steps(1);
            out.arrived = cmd.arrived;
            out.worstOffset = std::max(out.worstOffset, std::fabs(cmd.fix.lateral));
        }
        const PlanPose end = AxlePose();
        out.endError = glm::length(end.position() - path.End().position());
        out.travelled = glm::dot(end.position() - start.position(), start.forward());
        return out;
    }
};

}  // namespace

TEST_F(Follower, DrivesAStraightSegmentForwardsAndStopsAtItsEnd) {
    StartLevel(0);
    const PlanPose a = AxlePose();
    const engine::Vec2 b = a.At(12.0f, 0.0f);
    const DrivePath path = game::PathPlanner::Curve(a, {b.x, b.y, a.yaw}, 4.0f);
    ASSERT_EQ(path.segments.size(), 1u);
    ASSERT_FALSE(path.segments[0].reverse);
    const Outcome out = Drive(path, 20.0f);
    EXPECT_TRUE(out.arrived);
    EXPECT_LT(out.worstOffset, 0.05f);
    EXPECT_LT(out.endError, 0.12f);
    EXPECT_NEAR(out.travelled, 12.0f, 0.12f);
}

TEST_F(Follower, DrivesACurvedSegmentInReverse) {
    StartLevel(6);  // Back It Up: open ground behind the car
    const game::CarModel car = Model();
    const PlanPose a = AxlePose();
    // Back and to the right through a quarter of a circle of 5 m: the nose swings left.
    const float r = 5.0f;
    const engine::Vec2 b = a.At(-r, r);
    const PlanPose goal{b.x, b.y, a.yaw - 3.14159265f / 2};
    const DrivePath path = game::PathPlanner::Curve(a, goal, r);
    ASSERT_EQ(path.segments.size(), 1u);
    ASSERT_TRUE(path.segments[0].reverse);
    ASSERT_NEAR(path.Length(), r * 3.14159265f / 2, 0.05f) << "one arc";
    ASSERT_LT(std::atan(car.wheelbase / r), glm::radians(car.lockDegrees));
    const Outcome out = Drive(path, 20.0f);
    EXPECT_TRUE(out.arrived);
    EXPECT_LT(out.worstOffset, 0.08f);
    EXPECT_LT(out.endError, 0.15f);
    EXPECT_LT(out.travelled, -3.0f) << "it went backwards";
    EXPECT_NEAR(game::WrapAngle(AxlePose().yaw - goal.yaw), 0.0f, 0.08f);
}
