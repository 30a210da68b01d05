#pragma once
// The engine: the frame loop and the services every component reaches through
// Component::engine(). One main thread; no locks.
//
// One frame (Tick):
//   1. time advances; modules' BeginFrame (input events were fed before Tick)
//   2. OnStart of newly created components
//   3. fixed steps of 0.02 s scaled time, as many as the accumulated time allows:
//      modules' FixedStep (physics, events), then every component's OnPhysicsStep
//   4. every component's OnUpdate; due delayed calls; resumed routines; modules'
//      AfterUpdate (tweens)
//   5. every component's OnLateUpdate
//   6. destroyed objects removed; scene loads advanced and switched; modules' EndFrame

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/engine_module.h"
#include "engine/core/random.h"
#include "engine/core/routine_runner.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

class Engine {
  public:
    // Frame length of headless runs: 1/60 s.
    static constexpr int64_t kHeadlessFrameNanos = 16'666'667;

    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    Random& random() { return random_; }

    // Services: one object per type, found by type. Provide() with ownership keeps the
    // service until the engine ends (after every scene object is gone); ProvideExternal
    // leaves ownership with the caller, who keeps it alive for the engine's lifetime.
    template <class T>
    T& Provide(std::unique_ptr<T> service) {
        T& ref = *service;
        ProvideExternal<T>(&ref);
        owned_.push_back(std::shared_ptr<void>(std::move(service)));
        return ref;
    }
    template <class T>
    void ProvideExternal(T* service) {
        services_[std::type_index(typeid(T))] = service;
        found_.clear();
    }
    // Services are asked for many times a frame: the answers (none too) are kept by the
    // address of the type's info, which is cheap to compare; the map by type (whose hash
    // reads the type's whole name) answers the first time. The main thread's, like every
    // service.
    template <class T>
    T* Find() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [known, service] : found_)
            if (known == type)
                return static_cast<T*>(service);
        auto it = services_.find(std::type_index(*type));
        void* service = it == services_.end() ? nullptr : it->second;
        found_.emplace_back(type, service);
        return static_cast<T*>(service);
    }
    template <class T>
    T& Get() const {
        T* s = Find<T>();
        SPOTON_ASSERT(s != nullptr, "engine service not provided");
        return *s;
    }

    // The engine's own T: the one provided, else made now (from the engine when T takes
    // one, else by default) and kept like a provided service. Libraries and live lists
    // (materials, sprites, cameras …) are reached this way, so two engines in one process
    // never share one and a new engine starts with empty ones.
    template <class T>
    T& Service() {
        if (T* s = Find<T>())
            return *s;
        if constexpr (std::is_constructible_v<T, Engine&>)
            return Provide<T>(std::make_unique<T>(*this));
        else
            return Provide<T>(std::make_unique<T>());
    }

    // Modules are called in the order they were added (see engine_module.h).
    void AddModule(EngineModule& module) { modules_.push_back(&module); }

    // Runs one frame of `realNanos` real time.
    void Tick(int64_t realNanos = kHeadlessFrameNanos);
    void TickSeconds(double realSeconds);
    // Runs whole headless frames until at least `seconds` of real time have passed.
    void RunFor(double seconds);

  private:
    Time time_;
    World world_;
    SceneManager scenes_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    Random random_;
    int64_t fixedAccumulator_ = 0;
    std::vector<EngineModule*> modules_;
    std::unordered_map<std::type_index, void*> services_;
    mutable std::vector<std::pair<const std::type_info*, void*>> found_;  // see Find
    std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace engine
