// Rigid bodies: gravity and resting contact, kinematic switching, frozen rotation, bodies
// moved by code, and the compound built from the colliders below a body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

using engine::Vec3;

namespace {

// Builds small scenes with the fixture's helpers, advances them in 0.02 s steps and reads the
// results back through transforms, Rigidbody velocities and ray casts. Poses flow both ways: a
// dynamic body writes its object's transform, while a kinematic body, or a transform set by code,
// is read by the physics. Colliders on an object or below it join the nearest body, which several
// tests check through attachedRigidbody and RaycastHit. GoogleTest makes a new fixture for each
// test, so a test that turns gravity off in pw doesn't affect the next one.
class Bodies : public spoton_test::PhysicsFixture {};

TEST_F(Bodies, BoxFallsUnderGravityAndRestsOnStaticGround) {
    StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    auto& box = BodyBox("Box", Vec3(0, 5, 0));
    Step(25);  // 0.5 s of free fall: 1.23 m down, 4.9 m/s
    // Updating velocity before position makes 25 steps fall 9.81 * 0.02² * (25 * 26 / 2) = 1.275 m
    // instead of the 1.226 m of continuous motion, and the tolerance of 0.05 covers that gap.
    EXPECT_NEAR(box.transform().position().y, 5.0f - 1.23f, 0.05f);
    EXPECT_NEAR(box.GetComponent<engine::Rigidbody>()->velocity().y, -4.9f, 0.05f);
    Step(200);
    // The ground is centred at -0.5 with half height 0.5, so its top is at 0 and the unit box's
    // centre comes to rest at 0.5.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << "rests on the ground's top face";
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(box.GetComponent<engine::Rigidbody>()->velocity()), 0.01f);
}

TEST_F(Bodies, SwitchingToKinematicStopsAMovingBodyWhereItIs) {
    auto& box = BodyBox("Box", Vec3(0, 10, 0));
    auto& rb = *box.GetComponent<engine::Rigidbody>();
    rb.SetVelocity(Vec3(3, 0, 0));
    Step(10);
    ASSERT_LT(box.transform().position().y, 10.0f) << "falling before the switch";
    // Taken by value before the switch, so the later exact comparison is against a frozen position
    // and shows that not even a small drift follows.
    const Vec3 atSwitch = box.transform().position();
    rb.SetKinematic(true);
    Step(50);
    EXPECT_EQ(box.transform().position(), atSwitch);
    EXPECT_EQ(rb.velocity(), Vec3(0));

    rb.SetKinematic(false);
    Step(1);
    // One step of gravity from zero gives -0.196 m/s. Had the old motion been kept through the
    // kinematic phase, y would be faster and x would still be 3.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f) << "starts again from rest";
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-6f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    pw.SetGravity(Vec3(0));
    auto& pusher = BodyBox("Pusher", Vec3(0, 0, 0));
    pusher.GetComponent<engine::Rigidbody>()->SetKinematic(true);
    auto& ball = Object("Ball", Vec3(0, 0, 2));
    ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>(0.5f);
    for (int i = 1; i <= 40; ++i) {
        // Moves 5 cm per step, which is 2.5 m/s. The pusher's front face starts at 0.5 and the
        // ball's near side at 1.5, so they meet after about 20 steps and the remaining metre is
        // spent pushing.
        pusher.transform().SetPosition(Vec3(0, 0, 0.05f * float(i)));
        Step();
    }
    EXPECT_EQ(pusher.transform().position(), Vec3(0, 0, 2.0f)) << "never moved by physics";
    // The pusher's face ends at 2.5, so a ball of radius 0.5 must have its centre near 3.0 or
    // beyond; 2.9 leaves room for slight overlap.
    EXPECT_GT(ball.transform().position().z, 2.9f) << "pushed ahead of the pusher";
}

struct FreezeCase {
    bool freeze;
    bool expectTurned;
    const char* reason;
};

class FreezeRotation : public spoton_test::PhysicsFixture,
                       public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeRotation, TorqueTurnsOnlyAFreeBody) {
    const FreezeCase& c = GetParam();
    pw.SetGravity(Vec3(0));
    auto& box = BodyBox("Box", Vec3(0));
    auto& rb = *box.GetComponent<engine::Rigidbody>();
    rb.SetFreezeRotation(c.freeze);
    for (int i = 0; i < 25; ++i) {
        // Torque and force are applied again before each step so that they act over the whole half
        // second.
        rb.AddTorque(Vec3(0, 5, 0));
        // At an offset of 0.5 along X, a +Z force of 5 gives a torque of -2.5 about Y. That only
        // halves the +5 applied above, so a free body still turns.
        rb.AddForceAtPosition(Vec3(0, 0, 5), Vec3(0.5f, 0, 0));
        Step();
    }
    const float angle = glm::degrees(glm::angle(box.transform().rotation()));
    // The free case needs only a clear turn, while the frozen one must keep the exact identity
    // quaternion (w comes first), so any leaked rotation fails.
    if (c.expectTurned)
        EXPECT_GT(angle, 10.0f) << c.reason;
    else
        EXPECT_EQ(box.transform().rotation(), engine::Quat(1, 0, 0, 0)) << c.reason;
    EXPECT_GT(box.transform().position().z, 0.1f) << "the force still moves it";
}

INSTANTIATE_TEST_SUITE_P(Bodies, FreezeRotation,
                         ::testing::Values(FreezeCase{false, true, "a free body spins"},
                                           FreezeCase{true, false, "a frozen one never turns"}));

TEST_F(Bodies, TransformMovedByCodeTeleportsTheBodyKeepingItsVelocity) {
    pw.SetGravity(Vec3(0));
    auto& box = BodyBox("Box", Vec3(0));
    auto& rb = *box.GetComponent<engine::Rigidbody>();
    rb.SetVelocity(Vec3(1, 0, 0));
    Step(5);
    box.transform().SetPosition(Vec3(0, 0, 100));
    Step(1);
    EXPECT_NEAR(box.transform().position().z, 100.0f, 1e-4f);
    // The new position put x back to 0, so 0.02 is one step at 1 m/s from there. Continuing from
    // the old place would give 0.12.
    EXPECT_NEAR(box.transform().position().x, 0.02f, 1e-4f);
    // The 100 m jump must not be read as motion, and the earlier velocity must survive it.
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(Bodies, DynamicBodyUnderAParentWritesItsLocalPose) {
    pw.SetGravity(Vec3(0));
    auto& level = Object("Level", Vec3(10, 0, 0));
    level.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    auto& box = Object("Box", Vec3(0), &level);
    // The velocity is given in world axes and before the body has a collider, so it must be kept
    // until the collider below is added.
    box.AddComponent<engine::Rigidbody>().SetVelocity(Vec3(1, 0, 0));
    box.AddComponent<engine::BoxCollider>();
    Step(50);  // 1 s at 1 m/s along world +X
    EXPECT_NEAR(box.transform().position().x, 11.0f, 1e-3f);
    // A quarter turn about +Y turns the parent's +Z onto world +X.
    EXPECT_NEAR(box.transform().localPosition().z, 1.0f, 1e-3f);
    EXPECT_NEAR(box.transform().localPosition().x, 0.0f, 1e-3f);
}

TEST_F(Bodies, BodyBelowAMovingBodyMovesOnItsOwn) {
    pw.SetGravity(Vec3(0));
    auto& trailer = BodyBox("Trailer", Vec3(0));
    trailer.GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(1, 0, 0));
    // The crate has a Rigidbody of its own, so its box belongs to it and not to the trailer's
    // compound, although its transform hangs below the trailer's.
    auto& crate = Object("Crate", Vec3(0, 0, 3), &trailer);
    crate.AddComponent<engine::Rigidbody>().SetVelocity(Vec3(0, 0, 1));
    crate.AddComponent<engine::BoxCollider>();
    Step(50);
    EXPECT_NEAR(trailer.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-3f) << "not dragged along";
    EXPECT_NEAR(crate.transform().position().z, 4.0f, 1e-3f);
    // The trailer has moved to x = 1 and the crate is still at world x = 0, so the local position
    // has to be rewritten to -1 to cancel the parent's motion.
    EXPECT_NEAR(crate.transform().localPosition().x, -1.0f, 1e-3f);
}

TEST_F(Bodies, CompoundFollowsCollidersAddedRemovedAndDisabled) {
    auto& car = Object("Car", Vec3(0));
    auto& rb = car.AddComponent<engine::Rigidbody>();
    rb.SetKinematic(true);
    const Vec3 down(0, -1, 0);
    EXPECT_FALSE(pw.Raycast(Vec3(0, 5, 0), down)) << "a body without colliders";

    auto& cabin = StaticBox("Cabin", Vec3(3, 0, 0), Vec3(1), &car);
    engine::RaycastHit hit;
    // No step runs between adding the collider and the ray, so the query itself must see the
    // change. The same holds for disabling and resizing below.
    ASSERT_TRUE(pw.Raycast(Vec3(3, 5, 0), down, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    // For a collider that belongs to a body, the hit names the body's transform, not that of the
    // child which carries the shape.
    EXPECT_EQ(hit.transform, &car.transform());
    EXPECT_EQ(cabin.GetComponent<engine::BoxCollider>()->attachedRigidbody(), &rb);

    cabin.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(pw.Raycast(Vec3(3, 5, 0), down));
    cabin.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    cabin.GetComponent<engine::BoxCollider>()->SetSize(Vec3(3, 1, 1));
    // At width 3 around x = 3 the box spans 1.5 to 4.5. The former width of 1 ended at 3.5, so a
    // ray at 4.4 hits only if the new size is in use.
    EXPECT_TRUE(pw.Raycast(Vec3(4.4f, 5, 0), down)) << "resized";
    cabin.Destroy();
    Step();
    EXPECT_FALSE(pw.Raycast(Vec3(3, 5, 0), down));
    // Losing its last collider takes the body out of the simulation, though the component itself
    // stays on the car.
    EXPECT_FALSE(rb.inSimulation());
}

TEST_F(Bodies, ColliderAddedBeforeItsRigidbodyJoinsIt) {
    auto& box = StaticBox("Box", Vec3(0, 3, 0));
    auto& collider = *box.GetComponent<engine::BoxCollider>();
    // Without a body above it the collider is static. Adding the Rigidbody afterwards must take
    // over the existing collider, since no new one is added to trigger that.
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    auto& rb = box.AddComponent<engine::Rigidbody>();
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    Step(10);
    EXPECT_LT(box.transform().position().y, 3.0f) << "falls as one body";
    EXPECT_TRUE(rb.inSimulation());
}

TEST_F(Bodies, CollidersHonourTheLossyScale) {
    auto& parent = Object("Parent", Vec3(0));
    parent.transform().SetLocalScale(Vec3(2, 4, 2));
    auto& child = StaticBox("Child", Vec3(0), Vec3(1), &parent);
    child.transform().SetLocalScale(Vec3(1, 0.5f, 1));
    engine::RaycastHit hit;
    ASSERT_TRUE(pw.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f) << "height 1 x 0.5 x 4 = 2";
    ASSERT_TRUE(pw.Raycast(Vec3(10, 0, 0), Vec3(-1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f) << "width 1 x 2 = 2";
    // Only the parent is changed, so the child's collider has to notice a scale it inherits: width
    // 1 x 4 = 4 puts the face at x = 2.
    parent.transform().SetLocalScale(Vec3(4, 4, 4));
    ASSERT_TRUE(pw.Raycast(Vec3(10, 0, 0), Vec3(-1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f) << "rescaled later";
}

}  // namespace
