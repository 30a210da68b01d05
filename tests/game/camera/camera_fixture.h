#pragma once
// An engine with the services the cameras read (Input, Axes, physics, pointer events), an
// active scene to build objects in, and helpers to feed the pointer and step frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/axes.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/pointer/pointer_events.h"

namespace spoton_test {

class CameraFixture : public ::testing::Test {
  protected:
    // Frames of 20 ms run exactly one physics step each.
    static constexpr int64_t kStepFrame = 20'000'000;

    CameraFixture() {
        engine::Log::SetEchoToStderr(false);
        engine::Log::TakeLines();
        input = &engine::Input::Install(e);
        physics = &e.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>(e));
        e.AddModule(*physics);
        axes = &engine::Axes::Install(e);
        pointer = &engine::PointerEvents::Install(e);
    }
    ~CameraFixture() override { engine::Log::SetEchoToStderr(true); }

    engine::GameObject& Object(const std::string& name, engine::Vec3 position = engine::Vec3(0),
                               engine::GameObject* parent = nullptr) {
        auto& o = e.scenes().active().CreateObject(name, parent ? &parent->transform() : nullptr);
        o.transform().SetLocalPosition(position);
        return o;
    }
    engine::GameObject& Box(const std::string& name, engine::Vec3 position,
                            engine::Vec3 size = engine::Vec3(1)) {
        auto& o = Object(name, position);
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }
    // Moves the mouse by `designPx` during the next frame and runs that frame.
    void MoveMouse(engine::Vec2 designPx) {
        input->SetPointerPosition(input->pointerPosition() + designPx);
        e.Tick();
    }

    engine::Engine e;
    engine::Input* input = nullptr;
    engine::PhysicsWorld* physics = nullptr;
    engine::Axes* axes = nullptr;
    engine::PointerEvents* pointer = nullptr;
};

}  // namespace spoton_test
