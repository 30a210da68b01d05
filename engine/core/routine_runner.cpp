/*
 * Steps coroutines from wait to wait and recycles the memory of their frames. Start takes over a
 * routine's handle, sets the runner in its promise and steps it to its first wait; await_suspend
 * then writes the wake frame and time into the promise, and ResumeDue compares them with the
 * clock. An ended routine is only marked stopped, and Compact takes its entry out of the list
 * after the walk. A header in front of each coroutine frame records the pool it came from, so
 * operator delete knows where to return it.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Components do not throw; if one does, its routine ends and the game goes on.
    Log::Error("a routine ended with an exception");
}

// The class index is (size - 1) / 64: a 200-byte request falls in class 3 and a new block gets 256
// bytes. Rounding up lets any later request of that class reuse the block; 1025 bytes gives class
// 16, which is past the lists.
void* FramePool::Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (!kPooling || k >= kClasses)
        return ::operator new(size);
    auto& list = free_[k];
    if (list.empty())
        return ::operator new((k + 1) * kStep);
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void FramePool::Give(void* frame, std::size_t size) noexcept {
    const std::size_t k = ClassOf(size);
    if (!kPooling || k >= kClasses) {
        ::operator delete(frame);
        return;
    }
    // Growing the list can throw, which must not leave a noexcept function, so the block then goes
    // back to the heap.
    try {
        free_[k].push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

FramePool::~FramePool() {
    for (auto& list : free_)
        for (void* frame : list)
            ::operator delete(frame);
}

namespace {
// Every frame starts with the pool it came from (null: the heap), in a block that keeps
// the frame at the heap's own alignment.
constexpr std::size_t kFrameHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kFrameHeader >= sizeof(FramePool*));
}  // namespace

// A component not yet attached has no engine to ask, so its coroutine frames come from the heap.
FramePool* Routine::promise_type::PoolOf(const Component& owner) {
    return owner.attached() ? &owner.engine().routines().frames() : nullptr;
}

FramePool* Routine::promise_type::PoolOf(const Engine* engine) {
    return engine ? &const_cast<Engine*>(engine)->routines().frames() : nullptr;
}

void* Routine::promise_type::Allocate(std::size_t size, FramePool* pool) {
    const std::size_t block = size + kFrameHeader;
    void* memory = pool ? pool->Take(block) : ::operator new(block);
    *static_cast<FramePool**>(memory) = pool;
    return static_cast<char*>(memory) + kFrameHeader;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // Steps back over the header to the start of the block. Give must receive the same total that
    // Allocate passed to Take, or the block would land in the wrong size class.
    void* memory = static_cast<char*>(frame) - kFrameHeader;
    FramePool* pool = *static_cast<FramePool**>(memory);
    if (pool)
        pool->Give(memory, size + kFrameHeader);
    else
        ::operator delete(memory);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::NextFrame;
    // Needs the runner that Start puts in the promise; initial_suspend holds the body back until
    // then.
    p.wakeFrame = p.runner->frame() + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.wakeFrame = p.runner->frame() + 1;
    // Negative and NaN waits both fail the comparison and become 0. Such a wait begun in frame 10
    // still gets wakeFrame 11. The 0.5 added below rounds to the nearest nanosecond, as the cast
    // truncates.
    const double s = seconds > 0.0 ? seconds : 0.0;
    p.wakeNanos = p.runner->scaledNanos() + int64_t(s * double(Time::kNanosPerSecond) + 0.5);
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->handle)
            e->handle.destroy();
}

int64_t RoutineRunner::frame() const {
    return time_.frameCount();
}
int64_t RoutineRunner::scaledNanos() const {
    return time_.scaledNanos();
}

void RoutineRunner::Start(Component& owner, std::string_view name, Routine routine) {
    SPOTON_ASSERT(routine.valid(), "StartRoutine needs a routine that has not been started");
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        entry->stopped = false;
    }
    entry->owner = &owner;
    entry->ownerToken = owner.lifeToken();
    entry->name.assign(name);
    entry->handle = routine.Release();
    entry->handle.promise().runner = this;
    // The routine may start others during its first step and so grow entries_. The vector then
    // moves only the unique_ptrs, so this pointer to the Entry itself stays good.
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    if (Step(*e)) {
        e->handle.destroy();
        e->handle = {};
        // The entry stays in the list, because this Start may have been called from a routine that
        // ResumeDue is stepping.
        e->stopped = true;
    }
}

bool RoutineRunner::Step(Entry& e) {
    // Steps nest when a routine starts another one, so the previous running entry is put back
    // afterwards.
    Entry* outer = running_;
    running_ = &e;
    e.handle.promise().wait = Routine::promise_type::Wait::None;
    e.handle.resume();
    running_ = outer;
    // A routine that was stopped during its own step counts as over, even if it is suspended at a
    // wait and not done.
    return e.stopped || e.handle.done();
}

void RoutineRunner::Stop(const Component& owner, std::string_view name) {
    for (auto& e : entries_) {
        if (e->owner != &owner || e->stopped || e->name != name)
            continue;
        e->stopped = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (e.get() != running_ && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e->owner != &owner || e->stopped)
            continue;
        e->stopped = true;
        if (e.get() != running_ && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

int RoutineRunner::CountRunning(const Component& owner, std::string_view name) const {
    int n = 0;
    for (auto& e : entries_)
        if (e->owner == &owner && !e->stopped && e->name == name)
            ++n;
    return n;
}

std::size_t RoutineRunner::size() const {
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineRunner::ResumeDue() {
    const int64_t now = time_.frameCount();
    const int64_t nowNs = time_.scaledNanos();
    // Routines started while this runs were already stepped once; they wait for a later
    // frame, so walking by index over a growing list is safe and resumes none twice.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || !e.handle)
            continue;
        // The token is shared with the entry, so it can be read after the component is gone.
        // Compact destroys the coroutine frame left here.
        if (!e.ownerToken->alive) {
            e.stopped = true;
            continue;
        }
        const auto& p = e.handle.promise();
        if (p.wakeFrame > now)
            continue;
        if (p.wait == Routine::promise_type::Wait::Seconds && p.wakeNanos > nowNs)
            continue;
        if (Step(e))
            e.stopped = true;
    }
    Compact();
}

void RoutineRunner::Compact() {
    for (auto& e : entries_) {
        if (e->stopped && e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    }
    // Ended entries are kept for the next routines to start (their storage is reused).
    // Kept in start order without std::stable_partition, which takes a buffer each call.
    std::size_t kept = 0;
    // Live entries slide down over the gaps. With A, stopped B and C, B goes to spare_, C moves to
    // slot 1, and the resize to 2 drops the emptied last slot.
    for (auto& e : entries_) {
        if (!e->stopped) {
            if (&entries_[kept] != &e)
                entries_[kept] = std::move(e);
            ++kept;
            continue;
        }
        e->owner = nullptr;
        e->ownerToken.reset();
        spare_.push_back(std::move(e));
    }
    entries_.resize(kept);
}

}  // namespace engine
