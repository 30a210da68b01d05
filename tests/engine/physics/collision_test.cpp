// Collision enter: what each side learns about the other, once per contact, again after
// separating, and which pairs of body kinds collide at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

using engine::Vec3;
using Journal = std::vector<std::string>;

namespace {

// Lets bodies meet in small scenes and checks the collision events that come out. PhysicsSpy
// components on the objects receive them, keep each Collision, and also append a line to the
// fixture's shared journal. A spy has to be attached before the steps in which contact begins,
// because an event is sent on entering and not repeated while the contact lasts. The parameterised
// test at the end runs one scene over pairs of static, kinematic and dynamic objects and compares
// the whole journal.
class Collisions : public spoton_test::PhysicsFixture {};

TEST_F(Collisions, BothSidesLearnWhoHitThemOncePerContact) {
    auto& obstacle = StaticBox("Obstacle", Vec3(0, 0.5f, 0), Vec3(2, 1, 2));
    obstacle.SetTag("Obstacle");
    auto& obstacleSpy = Spy(obstacle);
    // The car's body is at its root, its only collider on a child below it.
    auto& car = Object("Car", Vec3(0, 3, 0));
    car.SetTag("Player");
    auto& rb = car.AddComponent<engine::Rigidbody>();
    auto& bumper = StaticBox("Bumper", Vec3(0, -0.25f, 0), Vec3(1, 0.5f, 1), &car);
    auto& carSpy = Spy(car);
    auto& bumperSpy = Spy(bumper);
    Step(100);  // falls 1.5 m, lands, settles

    // The fall takes about 28 of the 100 steps, so the car then rests for some 70 steps, and these
    // must add no further events.
    ASSERT_EQ(obstacleSpy.collisions.size(), 1u);
    const engine::Collision& seen = obstacleSpy.collisions[0];
    EXPECT_EQ(&seen.transform(), &car.transform()) << "the body's object, not the collider's";
    EXPECT_EQ(seen.gameObject().tag(), "Player");
    EXPECT_EQ(seen.collider, bumper.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(seen.rigidbody, &rb);
    EXPECT_NEAR(seen.normal.y, -1.0f, 1e-3f) << "points at the receiver: down into it";
    // On the bumper's face, which may have sunk by up to one step's fall (0.11 m).
    EXPECT_NEAR(seen.point.y, 1.0f, 0.12f);
    // The speed is √(2 * 9.81 * 1.5) = 5.42 m/s, the value before the contact stops the car. One
    // step of gravity adds about 0.2 m/s, which the tolerance of 0.3 allows for.
    EXPECT_NEAR(seen.relativeSpeed, std::sqrt(2 * 9.81f * 1.5f), 0.3f) << "landing speed";

    ASSERT_EQ(carSpy.collisions.size(), 1u) << "the body's object hears its child's contact";
    const engine::Collision& felt = carSpy.collisions[0];
    // The obstacle has no Rigidbody, so this side gets null and must identify the other object
    // through its collider.
    EXPECT_EQ(felt.rigidbody, nullptr);
    EXPECT_EQ(felt.collider, obstacle.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(felt.gameObject().tag(), "Obstacle");
    EXPECT_NEAR(felt.normal.y, 1.0f, 1e-3f);
    // The event goes to the collider's own object as well as to the body's object above it, once
    // each.
    EXPECT_EQ(bumperSpy.collisions.size(), 1u);
}

TEST_F(Collisions, EntersAgainOnlyAfterSeparating) {
    auto& obstacle = StaticBox("Obstacle", Vec3(0, 0.5f, 0), Vec3(2, 1, 2));
    auto& spy = Spy(obstacle);
    auto& box = BodyBox("Box", Vec3(0, 2, 0));
    Step(100);
    EXPECT_EQ(spy.collisions.size(), 1u);
    // The box rested with its centre at 1.5, so placing it at 3 breaks the contact, and the second
    // landing counts as a new one.
    box.transform().SetPosition(Vec3(0, 3, 0));  // lifted off by code, falls again
    Step(100);
    EXPECT_EQ(spy.collisions.size(), 2u);
    box.GetComponent<engine::Rigidbody>()->AddForce(Vec3(100, 0, 0));  // slides on top
    Step(10);
    EXPECT_EQ(spy.collisions.size(), 2u) << "sliding along keeps the contact";
}

TEST_F(Collisions, EveryObstacleHitReports) {
    // One plank lands on three pillars, so events must be kept per pair of objects: a single event
    // per body would leave two pillars without a report.
    std::vector<spoton_test::PhysicsSpy*> pillars;
    for (int i = 0; i < 3; ++i)
        pillars.push_back(
            &Spy(StaticBox("Pillar" + std::to_string(i), Vec3(-2.0f + 2.0f * float(i), 0, 0))));
    auto& plank = BodyBox("Plank", Vec3(0, 1, 0), Vec3(6, 0.2f, 1));
    auto& plankSpy = Spy(plank);
    Step(60);
    for (auto* p : pillars) {
        ASSERT_EQ(p->collisions.size(), 1u) << p->gameObject().name();
        EXPECT_EQ(p->collisions[0].gameObject().name(), "Plank");
    }
    std::vector<std::string> hit;
    for (const auto& c : plankSpy.collisions)
        hit.push_back(c.gameObject().name());
    // The order in which the three contacts are reported is not part of the expectation, so the
    // names are sorted before comparing.
    std::sort(hit.begin(), hit.end());
    EXPECT_EQ(hit, (Journal{"Pillar0", "Pillar1", "Pillar2"}));
}

enum class Kind { Static, Kinematic, Dynamic };
struct PairCase {
    Kind mover;
    Kind target;
    bool collides;
    const char* reason;
};

class CollisionPairs : public spoton_test::PhysicsFixture,
                       public ::testing::WithParamInterface<PairCase> {};

TEST_P(CollisionPairs, OnlyPairsWithADynamicBodyCollide) {
    const PairCase& c = GetParam();
    pw.SetGravity(Vec3(0));
    // The reference return type must be spelled out: a plain lambda would deduce GameObject by
    // value from these returns and try to copy the object.
    auto make = [&](const char* name, Vec3 at, Kind kind) -> engine::GameObject& {
        if (kind == Kind::Static)
            return StaticBox(name, at);
        auto& o = BodyBox(name, at);
        o.GetComponent<engine::Rigidbody>()->SetKinematic(kind == Kind::Kinematic);
        return o;
    };
    auto& mover = make("Mover", Vec3(0), c.mover);
    auto& target = make("Target", Vec3(0, 0, 3), c.target);
    // The returned spies aren't needed, as both write to the same journal.
    Spy(mover);
    Spy(target);
    // Both kinds of mover advance 0.05 m per step (2.5 m/s). The unit boxes touch after 2 m, at
    // about step 40, so 60 steps leave time for the contact.
    for (int i = 1; i <= 60; ++i) {
        // A kinematic mover is placed by its transform at each step, while a dynamic one is
        // launched once and left to the solver. A Static mover would have no Rigidbody for the
        // second branch, so the table's rows use only the other two kinds as mover.
        if (c.mover == Kind::Kinematic)
            mover.transform().SetPosition(Vec3(0, 0, 0.05f * float(i)));
        else if (i == 1)
            mover.GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0, 0, 2.5f));
        Step();
    }
    // The comparison covers order and count too: the mover's entry first, then the target's, with
    // no repeats.
    const Journal expected =
        c.collides ? Journal{"Mover:hit:Target", "Target:hit:Mover"} : Journal{};
    EXPECT_EQ(journal, expected) << c.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Collisions, CollisionPairs,
    ::testing::Values(PairCase{Kind::Dynamic, Kind::Static, true, "a car hits a wall"},
                      PairCase{Kind::Dynamic, Kind::Dynamic, true, "two cars"},
                      PairCase{Kind::Dynamic, Kind::Kinematic, true, "a car hits a lift"},
                      PairCase{Kind::Kinematic, Kind::Dynamic, true, "a lift pushes a car"},
                      PairCase{Kind::Kinematic, Kind::Static, false,
                               "a lift through a wall: nothing to resolve"},
                      PairCase{Kind::Kinematic, Kind::Kinematic, false, "two lifts"}));

}  // namespace
