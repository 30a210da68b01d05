// Cost of the heaviest driving level through the whole game (physics, trigger and
// collision events, the vehicle controller, every component's callbacks and the frame's
// delayed calls, routines and tweens), next to a bare Bullet world stepping the very same
// collision objects and a raycast vehicle with the game's own wheel raycaster (Bullet's
// default one sees rigid bodies only: its wheels would never touch the static ground).
// Both run frames of 1/60 s with fixed steps of 0.02 s (50 Hz, so five steps in six
// frames), at rest and at full throttle (the car is put back at the start every 0.75 s,
// in both worlds at the same frames, before it reaches the first obstacle). The bare car
// gets, frame by frame, the very wheel forces, brakes and steering the game's car used, and
// the bare world the game world's settings (the bounds of what does not move are kept).
// The ratios are the game's overhead per frame. Figures printed, nothing asserted.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/heaviest_level.h"
#include "content/data/level_data.h"
#include "content/scenes/scene_registry.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_raycaster.h"
#include "game/progress/progress_store.h"

namespace {

using spoton_bench::HeaviestLevel;

// A frame of 1/60 s; fixed steps of 0.02 s.
constexpr int64_t kFrameNanos = engine::Engine::kHeadlessFrameNanos;
constexpr btScalar kFrameSeconds = btScalar(1.0 / 60.0);
constexpr btScalar kStepSeconds = btScalar(0.02);
// Frames between two returns to the start at full throttle (0.75 s).
constexpr int kResetFrames = 45;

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
        for (int i = 0; i < 60; ++i)
            e.Tick(kFrameNanos);  // settle the car on its springs
        vehicle = engine::VehicleController::ActivePlayer(e);
        if (vehicle) {
            startPosition = vehicle->transform().localPosition();
            startRotation = vehicle->transform().localRotation();
        }
    }
    void Frame() { e.Tick(kFrameNanos); }
    // Back to the start, standing.
    void Reset() {
        if (!vehicle)
            return;
        vehicle->transform().SetLocalPosition(startPosition);
        vehicle->transform().SetLocalRotation(startRotation);
        if (auto* body = vehicle->gameObject().GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(engine::Vec3(0.0f));
            body->SetAngularVelocity(engine::Vec3(0.0f));
        }
    }
    void Throttle(float t) {
        if (vehicle) {
            engine::DriverInputs in;
            in.throttle = t;
            vehicle->SetDriverInputs(in);
        }
    }

    engine::VehicleController* vehicle = nullptr;
    engine::Vec3 startPosition{0.0f};
    engine::Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What the game's car did with its wheels in one frame: engine force, brake, steering
// (fixed arrays: recording a frame inside the game's timed loop allocates nothing).
struct WheelFrame {
    static constexpr int kMost = 8;
    int count = 0;
    std::array<btScalar, kMost> force{}, brake{}, steer{};
};

// The same objects in a world of their own, sharing the shapes.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<engine::VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* chassisBody = nullptr;
    btTransform startPose;

    explicit BareWorld(btDiscreteDynamicsWorld& source, btRaycastVehicle* sourceVehicle) {
        world.setGravity(source.getGravity());
        // As the game's world has it: the bounds of what does not move are not worked out
        // again every step.
        world.setForceUpdateAllAabbs(source.getForceUpdateAllAabbs());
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
                copy->setCenterOfMassTransform(body->getCenterOfMassTransform());
                copy->setDamping(body->getLinearDamping(), body->getAngularDamping());
                copy->setFriction(body->getFriction());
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
                // Asleep as Bullet puts a static body it is given (and as the game's are).
                copy->forceActivationState(from->getActivationState());
                objects.push_back(std::move(copy));
            }
        }
        if (!chassis || !sourceVehicle)
            return;
        raycaster = std::make_unique<engine::VehicleRaycaster>(world, *chassis);
        chassisBody = chassis;
        startPose = chassis->getWorldTransform();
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
    // One frame: as many fixed steps as fall due, as the game's frame loop makes them.
    void Frame() { world.stepSimulation(kFrameSeconds, 2, kStepSeconds); }
    void Apply(const WheelFrame& f) {
        if (!vehicle)
            return;
        for (int w = 0; w < vehicle->getNumWheels() && w < f.count; ++w) {
            vehicle->applyEngineForce(f.force[std::size_t(w)], w);
            vehicle->setBrake(f.brake[std::size_t(w)], w);
            vehicle->setSteeringValue(f.steer[std::size_t(w)], w);
        }
    }
    void Reset() {
        if (!chassisBody)
            return;
        chassisBody->setWorldTransform(startPose);
        chassisBody->setLinearVelocity(btVector3(0, 0, 0));
        chassisBody->setAngularVelocity(btVector3(0, 0, 0));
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

WheelFrame WheelsOf(const btRaycastVehicle* v) {
    WheelFrame f;
    for (int w = 0; v && w < v->getNumWheels() && w < WheelFrame::kMost; ++w) {
        const btWheelInfo& info = v->getWheelInfo(w);
        f.force[std::size_t(w)] = info.m_engineForce;
        f.brake[std::size_t(w)] = info.m_brake;
        f.steer[std::size_t(w)] = info.m_steering;
        f.count = w + 1;
    }
    return f;
}

void BM_HeaviestLevelFrameThroughTheGame(benchmark::State& state) {
    Game game(HeaviestLevel());
    for (auto _ : state)
        game.Frame();
    state.counters["objects"] =
        double(game.e.Get<engine::PhysicsWorld>().bullet().getNumCollisionObjects());
    state.counters["level"] = double(HeaviestLevel() + 1);
}
BENCHMARK(BM_HeaviestLevelFrameThroughTheGame)->Unit(benchmark::kMicrosecond);

void BM_HeaviestLevelFrameBareBullet(benchmark::State& state) {
    Game game(HeaviestLevel());
    BareWorld bare(game.e.Get<engine::PhysicsWorld>().bullet(),
                   game.vehicle ? game.vehicle->raycastVehicle() : nullptr);
    bare.Apply(WheelsOf(game.vehicle ? game.vehicle->raycastVehicle() : nullptr));
    for (auto _ : state)
        bare.Frame();
    state.counters["objects"] = double(bare.world.getNumCollisionObjects());
}
BENCHMARK(BM_HeaviestLevelFrameBareBullet)->Unit(benchmark::kMicrosecond);

// Wheels of the bare car touching something, of all its wheels.
int WheelsOnGround(const btRaycastVehicle* v) {
    int n = 0;
    for (int w = 0; v && w < v->getNumWheels(); ++w)
        n += v->getWheelInfo(w).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

struct Ratio {
    double gameUs = 0, bareUs = 0, ratio = 0, lowest = 0, highest = 0;
    int rounds = 0;
    float gameSpeed = 0, bareSpeed = 0;  // km/h at the last frame before a reset
    int bareWheels = 0;
};

// The game's and the bare world's frames timed alternately in rounds (so that a busy
// machine slows both alike), medians of the rounds. `throttle` 0: at rest; 1: flat out.
Ratio Measure(float throttle) {
    Game game(HeaviestLevel());
    game.Throttle(throttle);
    btRaycastVehicle* gameVehicle = game.vehicle ? game.vehicle->raycastVehicle() : nullptr;
    BareWorld bare(game.e.Get<engine::PhysicsWorld>().bullet(), gameVehicle);
    constexpr int kRounds = 9, kFrames = 45 * 40;
    std::vector<double> ratios, gameUs, bareUs;
    std::vector<WheelFrame> wheels(kFrames);
    Ratio out;
    for (int round = 0; round < kRounds; ++round) {
        game.Reset();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            if (throttle > 0.0f && i % kResetFrames == 0)
                game.Reset();
            game.Frame();
            wheels[std::size_t(i)] = WheelsOf(gameVehicle);
            if (i % kResetFrames == kResetFrames - 1 && game.vehicle)
                out.gameSpeed = game.vehicle->speed();
        }
        gameUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            kFrames);
        bare.Reset();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            if (throttle > 0.0f && i % kResetFrames == 0)
                bare.Reset();
            bare.Apply(wheels[std::size_t(i)]);
            bare.Frame();
            if (i % kResetFrames == kResetFrames - 1 && bare.vehicle)
                out.bareSpeed = bare.vehicle->getCurrentSpeedKmHour();
        }
        bareUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            kFrames);
        ratios.push_back(gameUs.back() / bareUs.back());
    }
    out.bareWheels = WheelsOnGround(bare.vehicle.get());
    std::sort(ratios.begin(), ratios.end());
    std::sort(gameUs.begin(), gameUs.end());
    std::sort(bareUs.begin(), bareUs.end());
    out.gameUs = gameUs[gameUs.size() / 2];
    out.bareUs = bareUs[bareUs.size() / 2];
    out.ratio = ratios[ratios.size() / 2];
    out.lowest = ratios.front();
    out.highest = ratios.back();
    out.rounds = int(ratios.size());
    return out;
}

void PrintRatios() {
    for (const float throttle : {0.0f, 1.0f}) {
        const Ratio r = Measure(throttle);
        std::printf(
            "\nlevel %d, %s: a 60 Hz frame through the game %.2f us, bare Bullet with the "
            "game's raycaster %.2f us: ratio %.2f (median of %d rounds; lowest %.2f, "
            "highest %.2f); bare car wheels on the ground %d; speed before a reset: game "
            "%.1f km/h, bare %.1f km/h\n",
            HeaviestLevel() + 1, throttle > 0.0f ? "full throttle" : "at rest", r.gameUs, r.bareUs,
            r.ratio, r.rounds, r.lowest, r.highest, r.bareWheels, double(r.gameSpeed),
            double(r.bareSpeed));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
