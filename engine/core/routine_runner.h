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

// Freed coroutine frames by size class (64-byte steps up to 1 KiB; larger frames go
// straight to the heap). One per engine, in its routine runner; main thread only, like
// every routine. Builds with the address sanitizer skip the pool so that a frame used
// after it ended is still reported.
class FramePool {
  public:
    FramePool() = default;
    ~FramePool();
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    void* Take(std::size_t size);
    void Give(void* frame, std::size_t size) noexcept;

  private:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 16;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooling = false;
#else
    static constexpr bool kPooling = true;
#endif
    static std::size_t ClassOf(std::size_t size) {
        return size == 0 ? 0 : (size - 1) / kStep;
    }
    std::vector<void*> free_[kClasses];
};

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
    // The pool the frames of this engine's routines come from.
    FramePool& frames() { return frames_; }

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
    FramePool frames_;  // outlives the entries: their frames go back to it
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;  // ended entries, reused by Start
    Entry* running_ = nullptr;
};

}  // namespace engine
