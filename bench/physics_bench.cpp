// What one 0.02 s physics step costs through PhysicsWorld (pose sync, Bullet step, write
// back, trigger and collision tracking) next to a bare btDiscreteDynamicsWorld stepping the
// same Bullet objects with the same flags and filters. The scene: a parking lot of 200
// static boxes (a ground slab and 199 obstacles), 20 parking-spot triggers, and one 1 m box
// body resting on the ground inside the first spot. Arg 0: the box may fall asleep (the
// usual parked case); Arg 1: kept awake, like a driven car. PhysicsWorld rows carry a
// "vs_bare" counter: their time per step divided by the bare one's. Figures only.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::PhysicsWorld;
using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 250;  // 5 s: the box lands, settles and (Arg 0) sleeps

struct Box {
    Vec3 center;
    Vec3 size;
};

// The lot: ground slab first, then obstacles in rows away from the box; spots in a row.
std::vector<Box> Statics() {
    std::vector<Box> boxes{{Vec3(0, -0.5f, 0), Vec3(120, 1, 60)}};
    for (int i = 0; boxes.size() < 200; ++i)
        boxes.push_back(
            {Vec3(-50.0f + 3.0f * float(i % 34), 0.5f, 8.0f + 3.0f * float(i / 34)), Vec3(1.0f)});
    return boxes;
}
std::vector<Box> Spots() {
    std::vector<Box> spots;
    for (int i = 0; i < 20; ++i)
        spots.push_back({Vec3(4.0f * float(i), 1.0f, 0), Vec3(3, 2, 5)});
    return spots;
}
const Vec3 kBodyStart(0, 0.6f, 0);

double bareStepNs[2] = {0, 0};

template <typename Body>
double TimePerStep(benchmark::State& state, Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return state.iterations() > 0 ? elapsed.count() / double(state.iterations()) : 0;
}

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

// The same Bullet objects PhysicsWorld makes, built and stepped by hand.
class BareWorld {
  public:
    explicit BareWorld(bool keepAwake)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        for (const Box& b : Statics()) {
            auto& shape = shapes_.emplace_back(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
            auto& body = objects_.emplace_back(std::make_unique<btRigidBody>(info));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.center)));
            world_.addRigidBody(static_cast<btRigidBody*>(body.get()), PhysicsWorld::kStaticGroup,
                                PhysicsWorld::kQueryGroup | PhysicsWorld::kDynamicGroup);
        }
        for (const Box& b : Spots()) {
            auto& shape = shapes_.emplace_back(std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
            auto& o = objects_.emplace_back(std::make_unique<btCollisionObject>());
            o->setCollisionShape(shape.get());
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->forceActivationState(DISABLE_DEACTIVATION);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.center)));
            world_.addCollisionObject(o.get(), PhysicsWorld::kTriggerGroup,
                                      PhysicsWorld::kDynamicGroup | PhysicsWorld::kKinematicGroup);
        }
        auto& box = shapes_.emplace_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        compound_.addChildShape(btTransform::getIdentity(), box.get());
        btVector3 inertia;
        compound_.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &compound_, inertia);
        body_ = std::make_unique<btRigidBody>(info);
        body_->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(kBodyStart)));
        body_->setSleepingThresholds(0.1f, 0.1f);
        if (keepAwake)
            body_->forceActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body_.get(), PhysicsWorld::kDynamicGroup, -1);
    }
    ~BareWorld() {
        world_.removeRigidBody(body_.get());
        for (auto& o : objects_)
            world_.removeCollisionObject(o.get());
    }

    void Step() {
        world_.stepSimulation(kStep, 0);
        // The least a game needs from a step: the body's pose.
        benchmark::DoNotOptimize(body_->getWorldTransform().getOrigin().y());
    }

  private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btCompoundShape compound_{false, 1};
    std::unique_ptr<btRigidBody> body_;
};

void BM_BareBulletStep(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    BareWorld world(awake);
    for (int i = 0; i < kSettleSteps; ++i)
        world.Step();
    bareStepNs[awake] = TimePerStep(state, [&] { world.Step(); });
}
BENCHMARK(BM_BareBulletStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PhysicsWorldStep(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    engine::Log::SetEchoToStderr(false);
    engine::Engine e;
    auto& pw = e.Provide<PhysicsWorld>(std::make_unique<PhysicsWorld>(e));
    e.AddModule(pw);
    auto& scene = e.scenes().active();
    for (const Box& b : Statics()) {
        auto& o = scene.CreateObject("Obstacle");
        o.transform().SetLocalPosition(b.center);
        o.AddComponent<engine::BoxCollider>(b.size);
    }
    for (const Box& b : Spots()) {
        auto& o = scene.CreateObject("Spot");
        o.transform().SetLocalPosition(b.center);
        o.AddComponent<engine::BoxCollider>(b.size).SetTrigger(true);
    }
    auto& car = scene.CreateObject("Box");
    car.transform().SetLocalPosition(kBodyStart);
    car.AddComponent<engine::Rigidbody>().SetCanSleep(!awake);
    car.AddComponent<engine::BoxCollider>();
    for (int i = 0; i < kSettleSteps; ++i)
        pw.FixedStep(kStep);
    const double ns = TimePerStep(state, [&] {
        pw.FixedStep(kStep);
        benchmark::DoNotOptimize(car.transform().localPosition().y);
    });
    state.counters["sleeping"] = car.GetComponent<engine::Rigidbody>()->IsSleeping() ? 1 : 0;
    if (bareStepNs[awake] > 0)
        state.counters["vs_bare"] = ns / bareStepNs[awake];
}
BENCHMARK(BM_PhysicsWorldStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
