#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {
namespace {
int64_t ToNanos(double seconds) {
    if (!(seconds > 0.0))
        return 0;
    return int64_t(seconds * double(Time::kNanosPerSecond) + 0.5);
}
}  // namespace

void Scheduler::Schedule(Component& owner, std::string_view method, double delaySeconds,
                         double repeatSeconds, std::function<void()> call) {
    Call c;
    c.owner = &owner;
    c.ownerToken = owner.lifeToken();
    c.method = std::string(method);
    c.dueNanos = time_.scaledNanos() + ToNanos(delaySeconds);
    c.repeatNanos = ToNanos(repeatSeconds);
    c.sequence = nextSequence_++;
    c.scheduledFrame = time_.frameCount();
    c.call = std::move(call);
    calls_.push_back(std::move(c));
}

void Scheduler::Cancel(const Component& owner, std::string_view method) {
    for (auto& c : calls_)
        if (c.owner == &owner && c.method == method)
            c.cancelled = true;
}

void Scheduler::CancelAll(const Component& owner) {
    for (auto& c : calls_)
        if (c.owner == &owner)
            c.cancelled = true;
}

bool Scheduler::IsPending(const Component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &owner && c.method == method;
    });
}

std::size_t Scheduler::size() const {
    return std::size_t(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void Scheduler::RunDue() {
    const int64_t now = time_.scaledNanos();
    const int64_t frame = time_.frameCount();
    // Pick the due calls first (by due time, then scheduling order). Calls scheduled from
    // inside a call are appended and wait for a later frame. Nothing is erased until the
    // end, so indices stay valid while the vector grows.
    // The list's storage is kept between frames (taken out, so that a nested call would
    // simply get a fresh one).
    std::vector<std::size_t> due = std::move(due_);
    due.clear();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        if (!c.cancelled && c.dueNanos <= now && c.scheduledFrame < frame)
            due.push_back(i);
    }
    if (due.empty()) {
        due_ = std::move(due);
        return;
    }
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const Call& ca = calls_[a];
        const Call& cb = calls_[b];
        return ca.dueNanos != cb.dueNanos ? ca.dueNanos < cb.dueNanos : ca.sequence < cb.sequence;
    });
    for (std::size_t i : due) {
        Call& c = calls_[i];
        if (c.cancelled)
            continue;  // cancelled by an earlier call of this frame
        if (!c.ownerToken->alive) {
            c.cancelled = true;
            continue;
        }
        std::function<void()> fn;
        if (c.repeatNanos > 0) {
            c.dueNanos += c.repeatNanos;
            fn = c.call;  // the stored copy serves the next round
        } else {
            c.cancelled = true;
            fn = std::move(c.call);
        }
        fn();  // may schedule or cancel calls; `c` must not be used after this
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
    due_ = std::move(due);
}

}  // namespace engine
