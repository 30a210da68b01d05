// Same scene, same steps: the same poses, bit for bit.
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
