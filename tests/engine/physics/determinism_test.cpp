// Same scene, same steps: the same poses, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

using engine::Vec3;

namespace {

struct Pose {
    Vec3 position;
    engine::Quat rotation;
    friend bool operator==(const Pose&, const Pose&) = default;
};

// A pile of mixed shapes knocked over by a ball, under a turning static ramp.
std::vector<Pose> RunPile(int steps) {
    engine::Engine e;
    auto& pw = e.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>(e));
    e.AddModule(pw);
    auto& scene = e.scenes().active();
    auto& ground = scene.CreateObject("Ground");
    ground.transform().SetLocalPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<engine::BoxCollider>(Vec3(40, 1, 40));
    auto& ramp = scene.CreateObject("Ramp");
    ramp.transform().SetLocalPosition(Vec3(0, 0.2f, -4));
    ramp.AddComponent<engine::MeshCollider>(
        std::vector<Vec3>{{-2, 0, -1}, {2, 0, -1}, {-2, 0, 1}, {2, 0, 1}, {-2, 1, -1}, {2, 1, -1}});
    std::vector<engine::GameObject*> bodies;
    for (int i = 0; i < 12; ++i) {
        auto& o = scene.CreateObject("Piece" + std::to_string(i));
        o.transform().SetLocalPosition(Vec3(0.3f * float(i % 3), 0.5f + float(i / 3), 0));
        o.AddComponent<engine::Rigidbody>().SetMass(1.0f + float(i % 4));
        if (i % 3 == 0)
            o.AddComponent<engine::BoxCollider>(Vec3(0.9f));
        else if (i % 3 == 1)
            o.AddComponent<engine::SphereCollider>(0.45f);
        else
            o.AddComponent<engine::CapsuleCollider>(0.3f, 1.0f, engine::CapsuleCollider::Axis::Z);
        bodies.push_back(&o);
    }
    auto& ball = scene.CreateObject("Ball");
    ball.transform().SetLocalPosition(Vec3(-6, 1, 0));
    ball.AddComponent<engine::Rigidbody>().SetVelocity(Vec3(12, 0, 0.5f));
    ball.AddComponent<engine::SphereCollider>(0.6f);
    bodies.push_back(&ball);
    for (int i = 0; i < steps; ++i) {
        ramp.transform().SetLocalEulerAngles(Vec3(0, float(i), 0));
        e.Tick(20'000'000);
    }
    std::vector<Pose> poses;
    for (auto* b : bodies)
        poses.push_back({b->transform().position(), b->transform().rotation()});
    return poses;
}

TEST(PhysicsDeterminism, TwoWorldsSteppedAlikeEndBitForBitAlike) {
    const std::vector<Pose> first = RunPile(150);
    const std::vector<Pose> second = RunPile(150);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "body " << i;
    // The pile did fall apart: the comparison is not of bodies at rest where they started.
    EXPECT_GT(glm::length(first.back().position - Vec3(-6, 1, 0)), 3.0f);
}

// Points on a lumpy ellipsoid (many more than its hull needs, as a drawn body's are).
std::vector<Vec3> LumpyPoints() {
    std::vector<Vec3> points;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j <= 12; ++j) {
            const float a = 6.2831853f * float(i) / 24.0f, b = 3.1415927f * float(j) / 12.0f;
            const float lump = 1.0f + 0.07f * std::sin(float(3 * i + 5 * j));
            points.emplace_back(0.8f * lump * std::sin(b) * std::cos(a), 0.4f * lump * std::cos(b),
                                0.5f * lump * std::sin(b) * std::sin(a));
        }
    return points;
}

// Hull bodies, some scaled, tumbling down onto each other: each collider with its own copy
// of the points, or all of them from one hull worked out ahead (`shared`).
std::vector<Pose> RunHulls(bool shared, int steps) {
    engine::Engine e;
    auto& pw = e.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>(e));
    e.AddModule(pw);
    auto& scene = e.scenes().active();
    auto& ground = scene.CreateObject("Ground");
    ground.transform().SetLocalPose(Vec3(0, -0.5f, 0), Vec3(4, 0, 3));
    ground.AddComponent<engine::BoxCollider>(Vec3(40, 1, 40));
    const auto hull = std::make_shared<const engine::MeshHull>(LumpyPoints());
    if (shared)
        hull->Prepare(Vec3(1.0f));  // the other scale is worked out by its first collider
    std::vector<engine::GameObject*> bodies;
    for (int i = 0; i < 8; ++i) {
        auto& o = scene.CreateObject("Hull" + std::to_string(i));
        o.transform().SetLocalPose(
            Vec3(0.2f * float(i % 2), 0.6f + 0.7f * float(i), 0.1f * float(i)),
            Vec3(10.0f * float(i), 25.0f * float(i), 5.0f));
        if (i % 3 == 2)
            o.transform().SetLocalScale(Vec3(1.3f, 0.8f, 1.1f));
        o.AddComponent<engine::Rigidbody>().SetMass(1.0f + float(i % 3));
        if (shared)
            o.AddComponent<engine::MeshCollider>(hull);
        else
            o.AddComponent<engine::MeshCollider>(LumpyPoints());
        bodies.push_back(&o);
    }
    for (int i = 0; i < steps; ++i)
        e.Tick(20'000'000);
    std::vector<Pose> poses;
    for (auto* b : bodies)
        poses.push_back({b->transform().position(), b->transform().rotation()});
    return poses;
}

TEST(PhysicsDeterminism, ASharedHullMovesBitForBitAsItsPointsWorkedOutAfresh) {
    const std::vector<Pose> own = RunHulls(false, 120);
    const std::vector<Pose> shared = RunHulls(true, 120);
    ASSERT_EQ(own.size(), shared.size());
    for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ(own[i], shared[i]) << "body " << i;
    // They did tumble: the stack fell over.
    EXPECT_LT(own.back().position.y, 3.0f);
}

}  // namespace
