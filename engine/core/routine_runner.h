#pragma once
// Keeps the running routines of every component and resumes them once per frame.
// Engine-internal: game code uses Component::StartRoutine / StopRoutine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/life_token.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
class Time;

class RoutineRunner {
  public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait, then keeps it.
    void Start(Component& owner, std::string_view name, Routine routine);
    void Stop(const Component& owner, std::string_view name);  // every routine of that name
    void StopAll(const Component& owner);
    int CountRunning(const Component& owner, std::string_view name) const;
    std::size_t size() const;

    // Frame step 3: resume every routine whose wait is over, in start order.
    void ResumeDue();

    int64_t frame() const;
    int64_t scaledNanos() const;

  private:
    struct Entry {
        const Component* owner = nullptr;
        std::shared_ptr<LifeToken> ownerToken;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool Step(Entry& e);  // resume once; true when the routine is over
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;  // ended entries, reused by Start
    Entry* running_ = nullptr;
};

}  // namespace engine
