/*
 * Runs the frame loop: each Tick advances time first, then takes modules and world through starts,
 * fixed steps, updates and late updates, and removes destroyed objects only after those callbacks
 * have run.
 */
#include "engine/core/engine.h"

#include <cmath>

namespace engine {

Engine::Engine(uint64_t seed)
    : world_(*this), scenes_(world_), scheduler_(time_), routines_(time_), random_(seed) {}

// Members are destroyed in reverse order, so without this call scheduler_, routines_ and the owned
// services would be gone before world_.
Engine::~Engine() {
    // Components' OnDestroy may still use the scheduler, the routines and the services.
    world_.DestroyEverything();
}

void Engine::Tick(int64_t realNanos) {
    time_.BeginFrame(realNanos);
    for (EngineModule* m : modules_)
        m->BeginFrame();
    world_.RunStarts();

    fixedAccumulator_ += time_.scaledDeltaNanos();
    // The remainder carries over: at 16,666,667 scaled ns a frame and a 0.02 s step, the first
    // frame runs no step and the second runs one, leaving 13,333,334 ns.
    while (fixedAccumulator_ >= Time::kFixedStepNanos) {
        fixedAccumulator_ -= Time::kFixedStepNanos;
        time_.SetInFixedStep(true);
        for (EngineModule* m : modules_)
            m->FixedStep(float(Time::kFixedStep));
        world_.RunPhysicsStep();
        time_.SetInFixedStep(false);
    }

    world_.RunUpdate();
    scheduler_.RunDue();
    routines_.ResumeDue();
    for (EngineModule* m : modules_)
        m->AfterUpdate(time_.deltaTime());
    world_.RunLateUpdate();

    world_.RemoveDestroyed();
    scenes_.AdvanceLoad();
    for (EngineModule* m : modules_)
        m->EndFrame();
}

void Engine::TickSeconds(double realSeconds) {
    Tick(std::llround(realSeconds * double(Time::kNanosPerSecond)));
}

void Engine::RunFor(double seconds) {
    const int64_t target = std::llround(seconds * double(Time::kNanosPerSecond));
    int64_t ran = 0;
    // Overshoots by less than a frame: 0.05 s takes three ticks, 50,000,001 ns.
    while (ran < target) {
        Tick(kHeadlessFrameNanos);
        ran += kHeadlessFrameNanos;
    }
}

}  // namespace engine
