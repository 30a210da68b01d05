// Barrier arms and sliding gates as the autopilot sees them: where the moving part stands
// while the way is open blocks, all it sweeps over its cycle is a way to be timed; and on
// the real levels the car stops short, waits for the way to open and drives through.
// Ramps: read from the level with their foot and top, and driven straight up onto a deck.
#include <string>

#include "autopilot_fixture.h"
#include "content/data/level_data.h"
#include "engine/core/log.h"
#include "game/autopilot/level_map.h"
#include "game/autopilot/pose_checker.h"
#include "tools/levelcheck/level_run.h"

namespace {

using spoton_test::LevelTitled;

class GateMap : public spoton_test::AutopilotFixture {};

}  // namespace

TEST_F(GateMap, TheBoomBlocksOnlyByItsPostWhileUpAndSweepsTheWholeWay) {
    StartLevel(LevelTitled("Barrier Arm"));
    const game::CarModel car = Model();
    const game::LevelMap map = game::LevelMap::Read(*Gm().SpawnedLevel);
    ASSERT_EQ(map.movers().size(), 1u);
    const game::LevelMap::Mover& boom = map.movers().front();
    for (const auto& o : map.obstacles())
        EXPECT_NE(o.name, "Boom") << "the boom is not a standing obstacle";
    // The arm's post stands at x = -2.75 in the wall line, z = 12; the boom spans the way.
    EXPECT_TRUE(boom.sweep.Contains({0.0f, 12.0f})) << "shut, it lies across the middle";
    EXPECT_TRUE(boom.sweep.Contains({2.2f, 12.0f}));
    EXPECT_FALSE(boom.open.Contains({0.0f, 12.0f})) << "up, the middle is free";
    EXPECT_LT(boom.open.boundsMax().x, -2.75f + 0.6f) << "up, it stands over its post";
    EXPECT_GT(boom.sweep.top(), 5.0f) << "upright it reaches far above the car";

    const auto gates = map.GatesOn(0.0f, car);
    ASSERT_EQ(gates.size(), 1u);
    // The car under the boom's line: blocked only by what the map calls the sweep, so the
    // planner may cross there and the crossing is timed.
    const game::PoseChecker checker(car, map.BlockersOn(0.0f, car), 0.1f);
    const game::PlanPose under = car.AxleFromRoot({0.0f, 12.0f, 0.0f});
    EXPECT_EQ(checker.Classify(under), game::PoseChecker::Verdict::Clear);
    EXPECT_LT(game::ConvexFootprint::Distance(car.OutlineAt(under), boom.sweep), 0.0f);
}

// The whole level with the autopilot: it waits at the line at least once and wins with no
// touch, the moving part measured where it stands at every step. The longest car (the
// pickup) needs the longest time through.
TEST(GateTiming, TheAutopilotWaitsForTheWayAndDrivesThroughInTime) {
    engine::Log::SetEchoToStderr(false);
    const struct {
        const char* level;
        int vehicle;
    } cases[] = {
        {"Barrier Arm", 0},
        {"Barrier Arm", 3},
        {"Sliding Gate", 0},
        {"Sliding Gate", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + ", vehicle " + std::to_string(c.vehicle));
        levelcheck::RunOptions options;
        options.level = LevelTitled(c.level);
        options.vehicle = c.vehicle;
        const levelcheck::RunResult r = levelcheck::RunLevel(options);
        EXPECT_TRUE(r.won) << r.problem;
        EXPECT_FALSE(r.failed);
        EXPECT_GE(r.gateWaits, 1);
        EXPECT_GT(r.smallestClearance, 0.3f) << "it waits well short of the moving part";
    }
    engine::Log::SetEchoToStderr(true);
}

TEST_F(GateMap, TheRampIsReadWithItsFootAndTopAndIsAWallFromTheGround) {
    StartLevel(LevelTitled("Up the Ramp"));
    const game::CarModel car = Model();
    const game::LevelMap map = game::LevelMap::Read(*Gm().SpawnedLevel);
    ASSERT_EQ(map.ramps().size(), 1u);
    const game::LevelMap::Ramp& ramp = map.ramps().front();
    // The level's ramp: foot at (0, 4) on the ground, 20 m long towards +Z, 2.5 m up.
    EXPECT_NEAR(ramp.foot.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ramp.foot.z, 4.0f, 1e-4f);
    EXPECT_NEAR(ramp.foot.yaw, 0.0f, 1e-4f);
    EXPECT_NEAR(ramp.footFloor, 0.0f, 1e-3f);
    EXPECT_NEAR(ramp.topFloor, 2.5f, 1e-3f);
    EXPECT_NEAR(map.FloorAt({0.0f, 30.0f}, 2.55f), 2.5f, 1e-3f) << "the deck beyond its top";
    // Halfway up the slope, seen from the ground, the ramp blocks (a car does not drive
    // across it), unless it is the ramp the car is to climb.
    const game::PlanPose halfway = car.AxleFromRoot({0.0f, 14.0f, 0.0f});
    EXPECT_EQ(game::PoseChecker(car, map.BlockersOn(0.0f, car), 0.1f).Classify(halfway),
              game::PoseChecker::Verdict::Touching);
    EXPECT_EQ(
        game::PoseChecker(car, map.BlockersOn(0.0f, car, -1, ramp.surface), 0.1f).Classify(halfway),
        game::PoseChecker::Verdict::Clear);
}

// Up the ramp and onto the deck with the real car, gas and all: the shortest car and the
// longest, the heaviest and the weakest for its weight.
TEST(RampClimb, EveryKindOfCarDrivesUpTheRampAndParksOnTheDeck) {
    engine::Log::SetEchoToStderr(false);
    for (const char* level : {"Up the Ramp", "Top Deck"}) {
        for (int vehicle : {0, 1, 3, 4}) {
            SCOPED_TRACE(std::string(level) + ", vehicle " + std::to_string(vehicle));
            levelcheck::RunOptions options;
            options.level = LevelTitled(level);
            options.vehicle = vehicle;
            const levelcheck::RunResult r = levelcheck::RunLevel(options);
            EXPECT_TRUE(r.won) << r.problem;
            EXPECT_FALSE(r.failed);
        }
    }
    engine::Log::SetEchoToStderr(true);
}
