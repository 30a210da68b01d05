#pragma once
// A flat driving ground and a car built in code, for tests of the vehicle controller and
// of game components that need a vehicle to drive.
//
//   spoton_test::DrivingWorld world;  // engine + input + physics + ground + player's driver
//   engine::VehicleController& car = spoton_test::BuildTestVehicle(world.scene());
//   car.StartEngine();
//   world.input.Press("up");
//   world.engine.RunFor(3.0);
//
// The car: a root object with a Rigidbody (1200 kg by default, centre of mass low), a box
// body collider on a child object "Body", and four wheel objects "WheelFL", "WheelFR",
// "WheelRL", "WheelRR" (no colliders) set as the wheels' visuals. It faces +Z and rests
// with its wheels on the ground.

#include <functional>
#include <memory>
#include <string>

#include "content/data/key_bindings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/player_driver.h"

namespace spoton_test {

// An engine with the Input service, a PhysicsWorld, a static ground box whose top face
// is the plane y = 0, `groundSize` metres square, centred on the origin, and the game's
// player's driver with the game's own key bindings, so that keys, the drive axes and the
// game controllers drive the active player vehicle as in the game (on-screen controls
// drive once a test lists them in `driver.schemeControls`).
struct DrivingWorld {
    explicit DrivingWorld(float groundSize = 600.0f)
        : input(engine::Input::Install(engine)),
          physics(engine.Provide<engine::PhysicsWorld>(
              std::make_unique<engine::PhysicsWorld>(engine))) {
        engine.AddModule(physics);
        engine::GameObject& g = scene().CreateObject("Ground");
        g.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        g.AddComponent<engine::BoxCollider>(engine::Vec3(groundSize, 1.0f, groundSize));
        ground = &g;
        driver = &scene().CreateObject("Driver").AddComponent<game::PlayerDriver>();
        driver->keys = content::LoadKeyBindings();
    }

    engine::Scene& scene() { return engine.scenes().active(); }

    engine::Engine engine;
    engine::Input& input;
    engine::PhysicsWorld& physics;
    engine::GameObject* ground = nullptr;
    game::PlayerDriver* driver = nullptr;
};

enum class TestDrive { Front, Rear, All };

struct TestVehicleSpec {
    std::string name = "TestCar";             // the root object's name
    float mass = 1200.0f;                     // kg
    engine::Vec3 bodySize{1.8f, 0.9f, 4.2f};  // body box, metres (width, height, length)
    float bodyBottom = 0.3f;                  // body box's underside above the root, metres
    float centerOfMassHeight = 0.45f;         // above the root, metres
    float wheelRadius = 0.33f;                // metres
    float track = 1.6f;                       // between left and right hubs, metres
    float wheelbase = 2.7f;                   // between front and rear hubs, metres
    TestDrive drive = TestDrive::Front;       // which wheels are driven
    // Called after the defaults are in place, to tune the controller (forces, gears…).
    std::function<void(engine::VehicleController&)> tune;
};

// Builds the car at `position` (the root's origin; y = 0 puts the wheels on the ground)
// turned `headingDegrees` about +Y (0 faces +Z).
inline engine::VehicleController& BuildTestVehicle(engine::Scene& scene,
                                                   const TestVehicleSpec& setup = {},
                                                   engine::Vec3 position = {0.0f, 0.0f, 0.0f},
                                                   float headingDegrees = 0.0f) {
    using engine::Vec3;
    engine::GameObject& root = scene.CreateObject(setup.name);
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalEulerAngles({0.0f, headingDegrees, 0.0f});
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetMass(setup.mass);
    rb.SetCenterOfMass({0.0f, setup.centerOfMassHeight, 0.0f});

    engine::GameObject& body = scene.CreateObject("Body", &root.transform());
    body.AddComponent<engine::BoxCollider>(
        setup.bodySize, Vec3(0.0f, setup.bodyBottom + 0.5f * setup.bodySize.y, 0.0f));

    auto& car = root.AddComponent<engine::VehicleController>();
    struct Corner {
        const char* name;
        float side;  // +1 right, −1 left
        bool front;
    };
    const Corner corners[] = {
        {"WheelFL", -1, true}, {"WheelFR", 1, true}, {"WheelRL", -1, false}, {"WheelRR", 1, false}};
    for (const Corner& c : corners) {
        engine::WheelSettings w;
        w.position = Vec3(c.side * 0.5f * setup.track, setup.wheelRadius,
                          (c.front ? 0.5f : -0.5f) * setup.wheelbase);
        w.radius = setup.wheelRadius;
        w.front = c.front;
        w.steered = c.front;
        w.driven = setup.drive == TestDrive::All || (setup.drive == TestDrive::Front) == c.front;
        w.handbrake = !c.front;
        engine::GameObject& visual = scene.CreateObject(c.name, &root.transform());
        visual.transform().SetLocalPosition(w.position);
        w.visual = &visual;
        car.wheels.push_back(w);
    }
    if (setup.tune)
        setup.tune(car);
    return car;
}

}  // namespace spoton_test
