// Cost of one fixed step of the heaviest driving level through the whole game (physics,
// trigger and collision events, the vehicle controller, every component's callbacks and
// the frame's delayed calls, routines and tweens), next to a bare Bullet world stepping
// the very same collision objects and a bare raycast vehicle. The ratio is the game's
// overhead per step. Figures printed, nothing asserted.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/heaviest_level.h"
#include "content/data/level_data.h"
#include "content/scenes/scene_registry.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/progress/progress_store.h"

namespace {

using spoton_bench::HeaviestLevel;

struct Game {
    engine::Engine e{42};
    explicit Game(int level) {
        engine::Log::SetEchoToStderr(false);
        e.Provide<engine::Prefs>(engine::Prefs::OpenInMemory());
        e.Provide<engine::Device>(
            std::make_unique<engine::Device>(std::make_unique<engine::RecordingPlatform>()));
        engine::Input::Install(e);
        e.AddModule(e.Provide<engine::PhysicsWorld>(std::make_unique<engine::PhysicsWorld>(e)));
        engine::Tweens::Install(e);
        engine::Audio::Install(e);
        content::RegisterScenes(e.scenes());
        game::ProgressStore store(e.Get<engine::Prefs>());
        store.RunFirstRunSeeding(nullptr);
        store.SetInt("SelectedLevel", level);
        e.scenes().LoadNow(e.scenes().BuildIndexOf("GamePlay"));
        for (int i = 0; i < 50; ++i)
            e.Tick(20'000'000);  // settle the car on its springs
    }
};

// The same objects in a world of their own, sharing the shapes.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    explicit BareWorld(btDiscreteDynamicsWorld& source, btRaycastVehicle* sourceVehicle) {
        world.setGravity(source.getGravity());
        btRigidBody* chassis = nullptr;
        auto& array = source.getCollisionObjectArray();
        for (int i = 0; i < array.size(); ++i) {
            btCollisionObject* from = array[i];
            const short group = from->getBroadphaseHandle()->m_collisionFilterGroup;
            const short mask = from->getBroadphaseHandle()->m_collisionFilterMask;
            if (auto* body = btRigidBody::upcast(from); body && body->getInvMass() > 0) {
                const btScalar mass = 1.0f / body->getInvMass();
                btVector3 inertia(0, 0, 0);
                body->getCollisionShape()->calculateLocalInertia(mass, inertia);
                auto copy = std::make_unique<btRigidBody>(mass, nullptr, body->getCollisionShape(),
                                                          inertia);
                copy->setWorldTransform(body->getWorldTransform());
                copy->setActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(copy.get(), group, mask);
                if (sourceVehicle && body == sourceVehicle->getRigidBody())
                    chassis = copy.get();
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(from->getCollisionShape());
                copy->setWorldTransform(from->getWorldTransform());
                copy->setCollisionFlags(from->getCollisionFlags());
                world.addCollisionObject(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            }
        }
        if (!chassis || !sourceVehicle)
            return;
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < sourceVehicle->getNumWheels(); ++w) {
            const btWheelInfo& info = sourceVehicle->getWheelInfo(w);
            btWheelInfo& added = vehicle->addWheel(
                info.m_chassisConnectionPointCS, info.m_wheelDirectionCS, info.m_wheelAxleCS,
                info.m_suspensionRestLength1, info.m_wheelsRadius, tuning, info.m_bIsFrontWheel);
            added.m_suspensionStiffness = info.m_suspensionStiffness;
            added.m_wheelsDampingRelaxation = info.m_wheelsDampingRelaxation;
            added.m_wheelsDampingCompression = info.m_wheelsDampingCompression;
            added.m_frictionSlip = info.m_frictionSlip;
            added.m_maxSuspensionForce = info.m_maxSuspensionForce;
        }
        world.addAction(vehicle.get());
    }
    ~BareWorld() {
        if (vehicle)
            world.removeAction(vehicle.get());
        for (auto& o : objects) {
            if (auto* b = btRigidBody::upcast(o.get())) {
                world.removeRigidBody(b);
            } else {
                world.removeCollisionObject(o.get());
            }
        }
    }
};

void BM_HeaviestLevelStepThroughTheGame(benchmark::State& state) {
    Game game(HeaviestLevel());
    for (auto _ : state)
        game.e.Tick(20'000'000);  // one frame holding exactly one fixed step
    state.counters["objects"] =
        double(game.e.Get<engine::PhysicsWorld>().bullet().getNumCollisionObjects());
    state.counters["level"] = double(HeaviestLevel() + 1);
}
BENCHMARK(BM_HeaviestLevelStepThroughTheGame)->Unit(benchmark::kMicrosecond);

void BM_HeaviestLevelStepBareBullet(benchmark::State& state) {
    Game game(HeaviestLevel());
    auto* controller = engine::VehicleController::ActivePlayer();
    BareWorld bare(game.e.Get<engine::PhysicsWorld>().bullet(),
                   controller ? controller->raycastVehicle() : nullptr);
    for (auto _ : state)
        bare.world.stepSimulation(0.02f, 0);
    state.counters["objects"] = double(bare.world.getNumCollisionObjects());
}
BENCHMARK(BM_HeaviestLevelStepBareBullet)->Unit(benchmark::kMicrosecond);

// Median microseconds per step of `step` over `rounds` rounds of `steps` steps.
template <class Step>
double MedianStepMicros(Step&& step, int rounds, int steps) {
    std::vector<double> us;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
            step();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            steps);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

// The ratio itself: the two steps timed alternately in the same process (so that a busy
// machine slows both alike), medians of several rounds.
void PrintRatio() {
    Game game(HeaviestLevel());
    auto* controller = engine::VehicleController::ActivePlayer();
    BareWorld bare(game.e.Get<engine::PhysicsWorld>().bullet(),
                   controller ? controller->raycastVehicle() : nullptr);
    std::vector<double> ratios, gameUs, bareUs;
    for (int round = 0; round < 9; ++round) {
        gameUs.push_back(MedianStepMicros([&] { game.e.Tick(20'000'000); }, 3, 2000));
        bareUs.push_back(MedianStepMicros([&] { bare.world.stepSimulation(0.02f, 0); }, 3, 2000));
        ratios.push_back(gameUs.back() / bareUs.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(gameUs.begin(), gameUs.end());
    std::sort(bareUs.begin(), bareUs.end());
    std::printf(
        "\nlevel %d: one fixed step through the game %.2f us, bare Bullet %.2f us:"
        " ratio %.2f (median of %zu rounds; lowest %.2f, highest %.2f)\n",
        HeaviestLevel() + 1, gameUs[gameUs.size() / 2], bareUs[bareUs.size() / 2],
        ratios[ratios.size() / 2], ratios.size(), ratios.front(), ratios.back());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio();
    return 0;
}
