// Ray casts: distance limits, layer masks, triggers, compound bodies, moved statics.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using engine::PhysicsWorld;
using engine::QueryTriggers;
using engine::Vec3;

namespace {

class Raycasts : public spoton_test::PhysicsFixture {
  protected:
    // Along +Z from the origin: a trigger at 5, a wall at 10, a layer-3 wall at 20.
    void BuildRange() {
        Trigger("Gate", Vec3(0, 0, 5));
        StaticBox("Wall", Vec3(0, 0, 10));
        StaticBox("Far", Vec3(0, 0, 20)).SetLayer(3);
    }
};

struct RayRow {
    const char* name;
    float maxDistance;
    uint32_t layerMask;
    QueryTriggers triggers;
    const char* expectHit;  // object name, or null for a miss
    float expectDistance;
};

class RaycastTable : public Raycasts, public ::testing::WithParamInterface<RayRow> {};

TEST_P(RaycastTable, HitsTheClosestColliderItMaySee) {
    const RayRow& r = GetParam();
    BuildRange();
    engine::RaycastHit hit;
    const bool got =
        pw.Raycast(Vec3(0), Vec3(0, 0, 2), hit, r.maxDistance, r.layerMask, r.triggers);
    EXPECT_EQ(pw.Raycast(Vec3(0), Vec3(0, 0, 2), r.maxDistance, r.layerMask, r.triggers), got)
        << "the overload without a hit agrees";
    if (!r.expectHit) {
        EXPECT_FALSE(got) << r.name;
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    ASSERT_TRUE(got) << r.name;
    EXPECT_EQ(hit.collider->gameObject().name(), r.expectHit) << r.name;
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, r.expectDistance, 1e-3f) << r.name;
    EXPECT_NEAR(hit.point.z, r.expectDistance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Raycasts, RaycastTable,
    ::testing::Values(
        RayRow{"unbounded ray passes the trigger", PhysicsWorld::kUnbounded,
               PhysicsWorld::kAllLayers, QueryTriggers::Ignore, "Wall", 9.5f},
        RayRow{"short ray stops before the wall", 9.0f, PhysicsWorld::kAllLayers,
               QueryTriggers::Ignore, nullptr, 0},
        RayRow{"just long enough", 9.6f, PhysicsWorld::kAllLayers, QueryTriggers::Ignore, "Wall",
               9.5f},
        RayRow{"triggers when asked", PhysicsWorld::kUnbounded, PhysicsWorld::kAllLayers,
               QueryTriggers::Collide, "Gate", 4.5f},
        RayRow{"layer 3 only", PhysicsWorld::kUnbounded, 1u << 3, QueryTriggers::Ignore, "Far",
               19.5f},
        RayRow{"no layer at all", PhysicsWorld::kUnbounded, 0u, QueryTriggers::Collide, nullptr, 0},
        RayRow{"layer 3 too short", 15.0f, 1u << 3, QueryTriggers::Ignore, nullptr, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(Raycasts, ChildOfACompoundIsFilteredByItsOwnLayer) {
    auto& car = Object("Car", Vec3(0, 0, 10));
    car.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& front = StaticBox("Front", Vec3(0, 0, -1), Vec3(1), &car);
    StaticBox("Rear", Vec3(0, 0, 1), Vec3(1), &car);
    front.SetLayer(2);  // e.g. a bumper the ray should look through
    engine::RaycastHit hit;
    ASSERT_TRUE(pw.Raycast(Vec3(0), Vec3(0, 0, 1), hit, PhysicsWorld::kUnbounded, ~(1u << 2)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Rear");
    EXPECT_EQ(hit.transform, &car.transform());
    EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
}

TEST_F(Raycasts, StaticColliderMovedByItsTransformIsHitWhereItNowIs) {
    auto& level = Object("Level", Vec3(0));
    auto& wall = StaticBox("Wall", Vec3(0, 0, 10), Vec3(1), &level);
    ASSERT_TRUE(pw.Raycast(Vec3(0), Vec3(0, 0, 1)));
    level.transform().SetPosition(Vec3(5, 0, 0));  // the parent moves, the wall with it
    EXPECT_FALSE(pw.Raycast(Vec3(0), Vec3(0, 0, 1))) << "not where it was";
    engine::RaycastHit hit;
    ASSERT_TRUE(pw.Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    wall.transform().SetLocalEulerAngles(Vec3(0, 45, 0));  // turned in place
    ASSERT_TRUE(pw.Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(0.5f), 1e-3f) << "a corner faces the ray";

    // And a falling body lands on it at its new place.
    auto& box = BodyBox("Box", Vec3(5, 3, 10), Vec3(0.5f));
    Step(100);
    EXPECT_NEAR(box.transform().position().y, 0.5f + 0.25f, 0.1f);
}

TEST_F(Raycasts, StaticMovedUnderASleepingBodyWakesIt) {
    auto& floor = StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    auto& box = BodyBox("Box", Vec3(0, 0.5f, 0));
    Step(200);
    ASSERT_TRUE(box.GetComponent<engine::Rigidbody>()->IsSleeping());
    floor.transform().SetPosition(Vec3(0, -2.5f, 0));  // the floor drops away
    Step(50);
    EXPECT_NEAR(box.transform().position().y, -1.5f, 0.05f) << "fell onto it again";
}

TEST_F(Raycasts, SphereChecksFindWhatASphereTouchesOrSitsInside) {
    StaticBox("Wall", Vec3(0, 0, 10), Vec3(2, 2, 2));  // x, y -1..1, z 9..11
    auto& other = StaticBox("OtherLayer", Vec3(10, 0, 0), Vec3(2));
    other.SetLayer(5);
    Trigger("Zone", Vec3(-10, 0, 0), Vec3(2));
    auto& body = BodyBox("Body", Vec3(0, 0, -10), Vec3(1));
    body.GetComponent<engine::Rigidbody>()->SetKinematic(true);
    const struct {
        Vec3 centre;
        float radius;
        uint32_t mask;
        engine::QueryTriggers triggers;
        bool hit;
        const char* why;
    } cases[] = {
        {{0, 0, 7}, 1.0f, ~0u, engine::QueryTriggers::Ignore, false, "1 m short of the wall"},
        {{0, 0, 8.2f}, 1.0f, ~0u, engine::QueryTriggers::Ignore, true, "cuts into its face"},
        {{0, 0, 10}, 0.3f, ~0u, engine::QueryTriggers::Ignore, true, "wholly inside it"},
        {{1.6f, 1.6f, 10},
         0.5f,
         ~0u,
         engine::QueryTriggers::Ignore,
         false,
         "off the edge, diagonally"},
        {{10, 0, 0}, 0.3f, ~0u, engine::QueryTriggers::Ignore, true, "inside a layer-5 box"},
        {{10, 0, 0}, 0.3f, ~(1u << 5), engine::QueryTriggers::Ignore, false, "layer 5 masked out"},
        {{-10, 0, 0}, 0.3f, ~0u, engine::QueryTriggers::Ignore, false, "triggers left out"},
        {{-10, 0, 0}, 0.3f, ~0u, engine::QueryTriggers::Collide, true, "triggers asked for"},
        {{0, 0, -10}, 0.2f, ~0u, engine::QueryTriggers::Ignore, true, "inside a kinematic body"},
        {{0, 0, 10}, 0.0f, ~0u, engine::QueryTriggers::Ignore, false, "no radius"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pw.CheckSphere(c.centre, c.radius, c.mask, c.triggers), c.hit) << c.why;
    body.transform().SetPosition(Vec3(0, 0, -20));
    EXPECT_FALSE(pw.CheckSphere(Vec3(0, 0, -10), 0.2f)) << "the body has moved away";
}

TEST_F(Raycasts, BoundsQueriesSeeWhatARayInTheBoxCouldHit) {
    StaticBox("Wall", Vec3(0, 0, 10), Vec3(2, 2, 2));  // x, y -1..1, z 9..11
    StaticBox("OtherLayer", Vec3(10, 0, 0), Vec3(2)).SetLayer(5);
    Trigger("Zone", Vec3(-10, 0, 0), Vec3(2));
    // A car whose two parts are both on layer 2, as the player's own car is to its sensors.
    auto& car = Object("Car", Vec3(0, 0, -10));
    car.AddComponent<engine::Rigidbody>().SetKinematic(true);
    StaticBox("Front", Vec3(0, 0, -1), Vec3(1), &car).SetLayer(2);
    StaticBox("Rear", Vec3(0, 0, 1), Vec3(1), &car).SetLayer(2);
    const struct {
        Vec3 min, max;
        uint32_t mask;
        QueryTriggers triggers;
        bool hit;
        const char* why;
    } cases[] = {
        {{-1, -1, 0}, {1, 1, 7}, ~0u, QueryTriggers::Ignore, false, "short of the wall"},
        {{-1, -1, 0}, {1, 1, 9.5f}, ~0u, QueryTriggers::Ignore, true, "reaches into it"},
        {{1, 1, 9.5f}, {-1, -1, 0}, ~0u, QueryTriggers::Ignore, true, "corners either way round"},
        {{9, -1, -1}, {11, 1, 1}, ~0u, QueryTriggers::Ignore, true, "round a layer-5 box"},
        {{9, -1, -1}, {11, 1, 1}, ~(1u << 5), QueryTriggers::Ignore, false, "layer 5 masked out"},
        {{-11, -1, -1}, {-9, 1, 1}, ~0u, QueryTriggers::Ignore, false, "triggers left out"},
        {{-11, -1, -1}, {-9, 1, 1}, ~0u, QueryTriggers::Collide, true, "triggers asked for"},
        {{-1, -1, -12}, {1, 1, -8}, ~0u, QueryTriggers::Ignore, true, "round the car"},
        {{-1, -1, -12},
         {1, 1, -8},
         ~(1u << 2),
         QueryTriggers::Ignore,
         false,
         "the car's layer masked out"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pw.AnyBoundsIn(c.min, c.max, c.mask, c.triggers), c.hit) << c.why;
        // Never false where a ray inside the box hits: its diagonal.
        if (pw.Raycast(c.min, c.max - c.min, glm::length(c.max - c.min), c.mask, c.triggers)) {
            EXPECT_TRUE(c.hit) << c.why;
        }
    }
    // The car's layer masked out, a ray through it goes on to the wall behind.
    engine::RaycastHit hit;
    ASSERT_TRUE(
        pw.Raycast(Vec3(0, 0, -20), Vec3(0, 0, 1), hit, PhysicsWorld::kUnbounded, ~(1u << 2)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    car.transform().SetPosition(Vec3(0, 0, 30));
    EXPECT_FALSE(pw.AnyBoundsIn(Vec3(-1, -1, -12), Vec3(1, 1, -8))) << "the car has moved away";
}

}  // namespace
