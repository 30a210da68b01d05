// The bay's geometry: how much of a car's footprint lies in the bay, and which way (and
// how far) the finish lies along the car, on the real level and car of the driving scene.
#include <algorithm>
#include <cmath>

#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/level/game_manager.h"
#include "game/level/level_info.h"
#include "game/level/parking_bay.h"

using engine::Vec2;
using game::QuadOverlapArea;

TEST(QuadOverlap, AreasOfOverlappingRectangles) {
    const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct {
        Vec2 quad[4];
        float area;
        const char* why;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, "the same square"},
        {{{0.5f, 0}, {1.5f, 0}, {1.5f, 1}, {0.5f, 1}}, 0.5f, "shifted by half"},
        {{{2, 2}, {3, 2}, {3, 3}, {2, 3}}, 0.0f, "apart"},
        {{{-1, -1}, {2, -1}, {2, 2}, {-1, 2}}, 1.0f, "around it"},
        {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1.0f, "the same square, turning the other way"},
        {{{0.5f, -0.5f}, {1.5f, 0.5f}, {0.5f, 1.5f}, {-0.5f, 0.5f}},
         1.0f,
         "a diamond round it, touching its corners"},
        {{{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}}, 0.5f, "a diamond inside it"},
        {{{0.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.5f}, {0.5f, 0.5f}}, 0.25f, "a corner"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(QuadOverlapArea(c.quad, unit), c.area, 1e-5f) << c.why;
}

namespace {

class BayGeometry : public spoton_test::GameFixture {
  protected:
    void StartLevel(int level) {
        store().RunFirstRunSeeding(nullptr);
        store().SetInt("SelectedLevel", level);
        Enter("GamePlay");
        ASSERT_TRUE(game::GameManager::Instance(engine));
    }
    game::GameManager& gm() { return *game::GameManager::Instance(engine); }
    game::ParkingBay& Bay() { return *gm().SpawnedLevel->GetComponent<game::LevelInfo>()->Bay; }
    // Puts the car's root at (x, z) of the world, turned by `yaw` degrees.
    void PlaceCar(float x, float z, float yaw) {
        auto& t = gm().SpawnedVehicle->transform();
        t.SetPosition({x, 0, z});
        t.SetRotation(engine::QuatFromEuler({0, yaw, 0}));
    }
};

}  // namespace

TEST_F(BayGeometry, ShareAndReachOnLevelOne) {
    StartLevel(0);  // bay 3.4 x 6 centred at z 22; the finish trigger spans z 23.8..24.4
    engine::Vec2 min, max;
    ASSERT_TRUE(game::VehicleFootprint(*gm().SpawnedVehicle, min, max));
    const float front = max.y, back = -min.y;  // the car's ends from its root, metres
    EXPECT_NEAR(front + back, 3.9f, 0.05f) << "the hatchback's length";
    const struct {
        float x, z;
        int ahead;
        float distance;
        const char* why;
    } cases[] = {
        {0, 0, 1, 23.8f - front, "at the start: outside, the finish far ahead"},
        {0, 22.6f - front, 1, 1.2f, "in the bay, 1.2 m short of the finish"},
        {0, 24.0f, 0, 0.0f, "over the finish"},
        {0, 19.0f + 1.95f - front, 1, 23.8f - 19.0f - 1.95f, "half in, nose first"},
        {0, 24.4f + back + 0.5f, -1, 0.5f, "past the finish: back up 0.5 m"},
        {4.0f, 22.0f, 0, 0.0f, "beside the bay"},
    };
    for (const auto& c : cases) {
        PlaceCar(c.x, c.z, 0.0f);
        // Straight in line with the bay (z 19..25, as wide as the car and more): the
        // share is the share of the car's length between the bay's ends.
        const float in = std::max(0.0f, std::min(c.z + front, 25.0f) - std::max(c.z - back, 19.0f));
        const float expected = c.x == 0.0f ? in / (front + back) : 0.0f;
        EXPECT_NEAR(Bay().ShareOf(*gm().SpawnedVehicle), expected, 1e-3f) << c.why;
        if (c.x != 0.0f)
            continue;
        const game::ParkingBay::Reach reach = Bay().ReachOf(*gm().SpawnedVehicle);
        EXPECT_EQ(reach.ahead, c.ahead) << c.why;
        EXPECT_NEAR(reach.distance, c.distance, 0.01f) << c.why;
    }
    PlaceCar(0.0f, 22.0f, 90.0f);
    EXPECT_NEAR(Bay().ShareOf(*gm().SpawnedVehicle), 3.4f / (front + back), 1e-3f)
        << "turned across the 3.4 m wide bay: its ends stick out at the sides";
}

TEST_F(BayGeometry, TheBayLiesOnTheDeckItIsPaintedOn) {
    StartLevel(16);  // "Lift": the bay is on the upper deck, 2.55 m up
    EXPECT_NEAR(Bay().WorldCentre().y, 2.55f, 1e-3f);
    const engine::Transform* target = Bay().transform().Find("BayTarget");
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(target->position().y, 2.57f, 1e-3f) << "drawn on the deck, not under it";
}
