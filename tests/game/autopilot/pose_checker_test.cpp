// The autopilot's collision test against the real shapes of a spawned level: level 1's
// cones (hulls) and fence (boxes), read from the level's colliders, with the hatchback's
// outline read from its own colliders.
#include <string>
#include <vector>

#include "autopilot_fixture.h"
#include "game/autopilot/level_map.h"
#include "game/autopilot/pose_checker.h"

using game::PlanPose;
using game::PoseChecker;
using Verdict = game::PoseChecker::Verdict;

namespace {

constexpr float kPi = 3.14159265358979f;

class PoseCheck : public spoton_test::AutopilotFixture {};

}  // namespace

TEST_F(PoseCheck, PosesNearTheConesAndTheFence) {
    StartLevel(0);
    const game::CarModel car = Model();
    ASSERT_NEAR(car.halfWidth, 0.86f, 0.01f) << "the hatchback is 1.72 m wide";
    ASSERT_NEAR(car.frontFromAxle + car.rearFromAxle, 3.90f, 0.01f) << "and 3.90 m long";
    const game::LevelMap map = game::LevelMap::Read(*Gm().SpawnedLevel);
    const PoseChecker checker(car, map.BlockersOn(0.0f, car), 0.25f);

    // Level 1: a cone of 0.2 m radius stands at (2.2, 19.0); its hull keeps 1 cm more.
    // The fence's inner faces are at x = 8 and z = 32. A root pose facing +Z at x puts the
    // car's right side at x + 0.86; facing +X (yaw 90°) its nose is 1.95 m ahead.
    const float coneLeft = 2.2f - 0.21f;
    const struct {
        const char* why;
        PlanPose root;
        Verdict expected;
    } cases[] = {
        {"where the level starts the car", {0.0f, 0.0f, 0.0f}, Verdict::Clear},
        {"half a metre left of the cone", {coneLeft - 0.5f - 0.86f, 19.0f, 0.0f}, Verdict::Clear},
        {"15 cm left of the cone, inside the margin",
         {coneLeft - 0.15f - 0.86f, 19.0f, 0.0f},
         Verdict::InsideMargin},
        {"10 cm into the cone", {coneLeft + 0.1f - 0.86f, 19.0f, 0.0f}, Verdict::Touching},
        {"the nose 5 cm into the far fence", {0.0f, 32.05f - 1.95f, 0.0f}, Verdict::Touching},
        {"facing the side fence, the nose 10 cm short of it",
         {8.0f - 0.1f - 1.95f, 10.0f, kPi / 2},
         Verdict::InsideMargin},
        {"facing the side fence, a metre short of it",
         {8.0f - 1.0f - 1.95f, 10.0f, kPi / 2},
         Verdict::Clear},
        {"across the lane (yaw 90°) with its tail in the cone",
         {2.2f + 1.95f - 0.05f, 19.0f, kPi / 2},
         Verdict::Touching},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checker.Classify(car.AxleFromRoot(c.root)), c.expected) << c.why;

    // The clearance itself: half a metre, give or take the cone's twelve sides.
    const PlanPose beside{coneLeft - 0.5f - 0.86f, 19.0f, 0.0f};
    EXPECT_NEAR(checker.Clearance(car.AxleFromRoot(beside)), 0.5f, 0.02f);
}

TEST_F(PoseCheck, DecksAreWallsFromBelowAndFloorsWithDropsFromAbove) {
    StartLevel(16);  // the lift and its upper deck
    const game::CarModel car = Model();
    const game::LevelMap map = game::LevelMap::Read(*Gm().SpawnedLevel);
    ASSERT_EQ(map.stages().size(), 1u);
    const float deckTop = 2.55f;
    // The deck spans x -4..4, z 16.5..38.
    const PlanPose onDeck{0.0f, 28.0f, 0.0f};
    const PoseChecker ground(car, map.BlockersOn(0.0f, car), 0.1f);
    const PoseChecker deck(car, map.BlockersOn(deckTop, car), 0.1f);
    EXPECT_EQ(ground.Classify(car.AxleFromRoot(onDeck)), Verdict::Touching)
        << "from the ground the deck is a wall";
    EXPECT_EQ(deck.Classify(car.AxleFromRoot(onDeck)), Verdict::Clear)
        << "on the deck it is the floor";
    EXPECT_EQ(deck.Classify(car.AxleFromRoot({3.5f, 28.0f, 0.0f})), Verdict::Touching)
        << "half off the deck's edge is over the drop";
    EXPECT_NEAR(map.FloorAt({0.0f, 28.0f}, deckTop + 0.05f), deckTop, 1e-4f);
    EXPECT_NEAR(map.FloorAt({0.0f, 28.0f}, 0.0f), 0.0f, 1e-4f) << "under the deck, the ground";
}
