#pragma once
// Frame-stepped routines on C++20 coroutines.
//
// A routine is a member function returning engine::Routine that waits with
//     co_await engine::NextFrame{};          // resume in the next frame's routine phase
//     co_await engine::WaitSeconds{3.0};     // resume once 3 s of scaled time have passed
// and is started by name through Component::StartRoutine("Name", Name()). It runs at once
// up to its first wait; after that it is resumed in step 3 of the frame (after the
// components' per-frame callbacks and the due delayed calls). A routine belongs to the
// component that started it and ends when it returns, when it is stopped by name, or
// when that component's object is destroyed.
//
// Toolchain notes (g++ 12): keep awaitables trivial (as these are) and pass a routine's
// arguments by value; a lambda coroutine must not capture.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Engine;
class FramePool;
class RoutineRunner;

class Routine {
  public:
    struct promise_type {
        enum class Wait { None, NextFrame, Seconds };
        RoutineRunner* runner = nullptr;
        Wait wait = Wait::None;
        int64_t wakeFrame = 0;  // resume no earlier than this frame
        int64_t wakeNanos = 0;  // and (Seconds) no earlier than this scaled time

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames of a component's routines (member functions of a component
        // that belongs to an object, or functions whose first parameter is the engine)
        // come from that engine's pool of freed frames of the same size class, so a
        // routine that runs again and again (a gear change) costs no heap work once warm.
        // Other coroutines take theirs from the heap. A routine never outlives its engine
        // (the engine's runner ends the ones it holds; an unstarted one is dropped first).
        static void* operator new(std::size_t size) { return Allocate(size, nullptr); }
        template <class Owner, class... Args>
        requires std::is_base_of_v<Component, std::remove_cv_t<Owner>>
        static void* operator new(std::size_t size, Owner& owner, Args&...) {
            return Allocate(size, PoolOf(owner));
        }
        template <class... Args>
        static void* operator new(std::size_t size, const Engine* engine, Args&...) {
            return Allocate(size, PoolOf(engine));
        }
        static void operator delete(void* frame, std::size_t size) noexcept;

      private:
        static FramePool* PoolOf(const Component& owner);
        static FramePool* PoolOf(const Engine* engine);
        static void* Allocate(std::size_t size, FramePool* pool);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return bool(handle_); }
    // Gives up ownership of the coroutine frame (the runner takes it).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait `seconds` of scaled time (at least one frame, even for 0).
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
