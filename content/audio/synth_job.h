#pragma once
// A clip being made, a slice at a time. The code that draws a sound or a music track is a
// coroutine returning SynthJob: it draws into its SynthBuffers as usual and marks, with
//     co_yield SynthJob::Pause{};
// the points where it may stop until the next slice; it ends with `co_return samples;`.
// Nothing runs until the first Step(). Running a job straight through (Finish) and running
// it one Step() per frame run the very same code in the same order, so the samples are
// identical to the last bit whichever way it was made.
//
// Pauses are placed so that one slice costs at most a few milliseconds in a release build
// (one bar of a track's band, one phrase of its tune, one chord of a jingle), which lets
// the splash make every clip of the game without a long frame.
//
// Toolchain notes (g++ 12): a job's coroutine takes its arguments by value (the job may
// outlive the caller's objects), and no pause sits inside a range-for over a braced list.

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/assert.h"

namespace content {

class SynthJob {
  public:
    struct Pause {};  // what a job yields between slices

    struct promise_type {
        std::vector<float> samples;  // the result, once the coroutine returned
        std::exception_ptr error;    // what it threw, if anything (rethrown by Step)

        SynthJob get_return_object() {
            return SynthJob(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Pause) noexcept { return {}; }
        void return_value(std::vector<float> s) { samples = std::move(s); }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    SynthJob() = default;
    SynthJob(SynthJob&& o) noexcept
        : handle_(std::exchange(o.handle_, {})), steps_(std::exchange(o.steps_, 0)) {}
    SynthJob& operator=(SynthJob&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
            steps_ = std::exchange(o.steps_, 0);
        }
        return *this;
    }
    SynthJob(const SynthJob&) = delete;
    SynthJob& operator=(const SynthJob&) = delete;
    ~SynthJob() { Reset(); }

    // A job that was made by a coroutine and not yet taken (Take / Finish).
    bool valid() const { return bool(handle_); }
    // Every slice has run; Take() gives the samples.
    bool done() const { return !handle_ || handle_.done(); }
    // Slices run so far.
    int steps() const { return steps_; }

    // Runs the next slice; true when the job is done after it (also when it already was).
    bool Step() {
        if (done())
            return true;
        handle_.resume();
        ++steps_;
        if (handle_.promise().error)
            std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
        return handle_.done();
    }
    // The samples of a finished job; the job is empty afterwards.
    std::vector<float> Take() {
        SPOTON_ASSERT(handle_ && handle_.done(), "SynthJob::Take on a job that is not finished");
        std::vector<float> out = std::move(handle_.promise().samples);
        Reset();
        return out;
    }
    // Runs whatever slices are left and gives the samples.
    std::vector<float> Finish() {
        while (!Step()) {
        }
        return Take();
    }

  private:
    explicit SynthJob(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

    Handle handle_;  // the coroutine; null once taken
    int steps_ = 0;  // slices run
};

}  // namespace content
