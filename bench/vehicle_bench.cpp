// Cost of one 0.02 s physics step with one vehicle driving round in circles on a ground
// with 200 static boxes, through the engine (PhysicsWorld + VehicleController), next to a
// bare btDiscreteDynamicsWorld with the same bodies and a bare btRaycastVehicle (Bullet's
// own raycaster, driven by a constant pedal). Figures and ratios printed; nothing is
// asserted. Bullet's default raycaster also tests each wheel ray against the vehicle's
// own body (the mounts sit inside it), which the controller's raycaster skips.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/vehicle/vehicle_test_support.h"

namespace {

constexpr int kBoxes = 200;
constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 150;  // 3 s: up to speed and round the circle

// The boxes: a 20 x 10 grid of 1 m cubes, 4 m apart, ahead of the vehicle's circle.
btVector3 BoxPosition(int i) {
    return btVector3(-38.0f + 4.0f * float(i % 20), 0.5f, 40.0f + 4.0f * float(i / 20));
}

// --- the engine

struct EngineScene {
    EngineScene() {
        engine::Log::SetEchoToStderr(false);
        for (int i = 0; i < kBoxes; ++i) {
            const btVector3 p = BoxPosition(i);
            engine::GameObject& box = world.scene().CreateObject("Box");
            box.transform().SetLocalPosition({p.x(), p.y(), p.z()});
            box.AddComponent<engine::BoxCollider>(engine::Vec3(1.0f));
        }
        car.StartEngine();
        car.topSpeed = 30.0f;
        // One forward gear: a gear change finishes in a frame's routine phase, which
        // BM_EngineVehicleStep never runs.
        car.gearRatios = {3.4f};
        world.input.SetDriveAxes(1.0f, 0.5f);
        for (int i = 0; i < kWarmUpSteps; ++i)
            world.engine.TickSeconds(kStep);
    }
    spoton_test::DrivingWorld world;
    engine::VehicleController& car = spoton_test::BuildTestVehicle(world.scene());
};

// One whole frame of 0.02 s: exactly one physics step, plus the frame's component phases
// (the controller places its wheel objects).
void BM_EngineVehicleFrame(benchmark::State& state) {
    EngineScene s;
    for (auto _ : state)
        s.world.engine.TickSeconds(kStep);
    state.counters["km_h"] = s.car.speed();
}
BENCHMARK(BM_EngineVehicleFrame)->Unit(benchmark::kMicrosecond);

// PhysicsWorld::FixedStep alone: pose sync, the controller's step (inputs, gearbox,
// raycast vehicle), Bullet's step, write-back and events.
void BM_EngineVehicleStep(benchmark::State& state) {
    EngineScene s;
    for (auto _ : state)
        s.world.physics.FixedStep(kStep);
    state.counters["km_h"] = s.car.speed();
}
BENCHMARK(BM_EngineVehicleStep)->Unit(benchmark::kMicrosecond);

// --- bare Bullet

struct BareScene {
    BareScene()
        : dispatcher(&config),
          world(&dispatcher, &broadphase, &solver, &config),
          groundShape(btVector3(300.0f, 0.5f, 300.0f)),
          boxShape(btVector3(0.5f, 0.5f, 0.5f)),
          bodyBox(btVector3(0.9f, 0.45f, 2.1f)),
          raycaster(&world) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);  // static boxes do not move (as in PhysicsWorld)
        // The ground is a static rigid body (Bullet's default vehicle raycaster only sees
        // rigid bodies); the boxes are plain static collision objects.
        ground = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &groundShape));
        btTransform down;
        down.setIdentity();
        down.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
        ground->setWorldTransform(down);
        world.addRigidBody(ground.get());
        for (int i = 0; i < kBoxes; ++i) {
            auto box = std::make_unique<btCollisionObject>();
            box->setCollisionShape(&boxShape);
            btTransform t;
            t.setIdentity();
            t.setOrigin(BoxPosition(i));
            box->setWorldTransform(t);
            world.addCollisionObject(
                box.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(box));
        }

        // The test vehicle's layout: centre of mass 0.45 m above the root, body box
        // from 0.3 to 1.2 m, hubs 0.33 m up, 1.6 m track, 2.7 m wheelbase.
        btTransform child;
        child.setIdentity();
        child.setOrigin(btVector3(0.0f, 0.75f - 0.45f, 0.0f));
        chassisShape.addChildShape(child, &bodyBox);
        const float mass = 1200.0f;
        btVector3 inertia;
        chassisShape.calculateLocalInertia(mass, inertia);
        chassis = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &chassisShape, inertia));
        btTransform start;
        start.setIdentity();
        start.setOrigin(btVector3(0.0f, 0.45f, 0.0f));
        chassis->setWorldTransform(start);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());

        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            const bool front = i < 2;
            const btVector3 mount((i % 2 ? 0.8f : -0.8f), 0.33f + 0.2f - 0.45f,
                                  front ? 1.35f : -1.35f);
            btWheelInfo& w = vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               0.2f, 0.33f, tuning, front);
            w.m_suspensionStiffness = 30.0f;
            w.m_wheelsDampingRelaxation = 4.0f;
            w.m_wheelsDampingCompression = 2.8f;
            w.m_frictionSlip = 1.5f;
            w.m_rollInfluence = 0.1f;
            w.m_maxSuspensionForce = 1e6f;
            w.m_maxSuspensionTravelCm = 15.0f;
        }
        vehicle->resetSuspension();
        world.addAction(vehicle.get());
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }
    ~BareScene() {
        world.removeAction(vehicle.get());
        world.removeRigidBody(chassis.get());
        for (auto& b : statics)
            world.removeCollisionObject(b.get());
        world.removeRigidBody(ground.get());
    }
    // The same driving as the engine's: full gas up to 30 km/h, steering half right.
    void Step() {
        const float force = vehicle->getCurrentSpeedKmHour() < 30.0f ? 2000.0f : 0.0f;
        for (int i = 0; i < 2; ++i) {
            vehicle->applyEngineForce(force, i);
            vehicle->setSteeringValue(0.5f * 0.61f, i);
        }
        world.stepSimulation(kStep, 0, kStep);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape groundShape;
    btBoxShape boxShape;
    btBoxShape bodyBox;
    btCompoundShape chassisShape;
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btRigidBody> chassis;
    btDefaultVehicleRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

void BM_BareBulletVehicleStep(benchmark::State& state) {
    BareScene s;
    for (auto _ : state)
        s.Step();
    state.counters["km_h"] = s.vehicle->getCurrentSpeedKmHour();
}
BENCHMARK(BM_BareBulletVehicleStep)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each engine figure as a multiple of the bare one.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the mean stands for the benchmark (it is reported last).
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                perStep_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto bare = perStep_.find("BM_BareBulletVehicleStep");
        if (bare == perStep_.end() || bare->second <= 0.0)
            return;
        for (const auto& [name, time] : perStep_)
            if (name != bare->first)
                std::printf("%s / BM_BareBulletVehicleStep = %.2f\n", name.c_str(),
                            time / bare->second);
    }

  private:
    std::map<std::string, double> perStep_;  // benchmark → real time per iteration
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
