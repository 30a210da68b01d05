#pragma once
// An engine with a PhysicsWorld module, stepped one 0.02 s physics step per frame, and
// helpers to build bodies and colliders in its active scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "physics_spy.h"

namespace spoton_test {

class PhysicsFixture : public ::testing::Test {
  protected:
    PhysicsFixture() { e.AddModule(pw); }

    // Frames of 20 ms: exactly one physics step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            e.Tick(20'000'000);
    }

    engine::GameObject& Object(const std::string& name, engine::Vec3 position = engine::Vec3(0),
                               engine::GameObject* parent = nullptr) {
        auto& o = e.scenes().active().CreateObject(name, parent ? &parent->transform() : nullptr);
        o.transform().SetLocalPosition(position);
        return o;
    }
    engine::GameObject& StaticBox(const std::string& name, engine::Vec3 position,
                                  engine::Vec3 size = engine::Vec3(1),
                                  engine::GameObject* parent = nullptr) {
        auto& o = Object(name, position, parent);
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }
    engine::GameObject& Trigger(const std::string& name, engine::Vec3 position,
                                engine::Vec3 size = engine::Vec3(1)) {
        auto& o = StaticBox(name, position, size);
        o.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        return o;
    }
    // A one-box body.
    engine::GameObject& BodyBox(const std::string& name, engine::Vec3 position,
                                engine::Vec3 size = engine::Vec3(1)) {
        auto& o = Object(name, position);
        o.AddComponent<engine::Rigidbody>();
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }
    PhysicsSpy& Spy(engine::GameObject& o) { return o.AddComponent<PhysicsSpy>(journal); }

    std::vector<std::string> journal;  // outlives the engine: spies may write while it ends
    engine::Engine e;
    engine::PhysicsWorld& pw =
        e.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>(e));
};

}  // namespace spoton_test
