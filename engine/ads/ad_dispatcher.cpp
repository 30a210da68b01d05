#include "engine/ads/ad_dispatcher.h"

#include <cmath>

#include "engine/ads/ad_event.h"
#include "engine/core/assert.h"
#include "engine/core/time.h"

namespace engine {

int64_t AdDispatcher::RealNanos(const Time& time) {
    return std::llround(time.unscaledTime() * double(Time::kNanosPerSecond));
}

AdDispatcher::TimerId AdDispatcher::Schedule(int64_t dueNanos, std::shared_ptr<LifeToken> owner,
                                             std::function<void()> fire) {
    SPOTON_ASSERT(owner != nullptr && fire != nullptr, "an ad timer needs an owner and a call");
    const TimerId id = nextTimer_++;
    timers_.push_back({id, dueNanos, std::move(owner), std::move(fire)});
    return id;
}

void AdDispatcher::Cancel(TimerId id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->id == id) {
            timers_.erase(it);
            return;
        }
    }
}

void AdDispatcher::Post(std::shared_ptr<LifeToken> owner, std::string what,
                        std::function<void()> deliver) {
    SPOTON_ASSERT(owner != nullptr && deliver != nullptr, "an ad event needs an owner and a call");
    events_.push_back({std::move(owner), std::move(what), std::move(deliver)});
}

void AdDispatcher::RunFrame(int64_t nowNanos) {
    // Timers: one at a time, because a fired timer may cancel or add others.
    const TimerId firstNew = nextTimer_;
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->id >= firstNew || it->dueNanos > nowNanos)
                continue;
            if (next == timers_.end() || it->dueNanos < next->dueNanos)
                next = it;  // strict: equal due times keep scheduling order
        }
        if (next == timers_.end())
            break;
        Timer timer = std::move(*next);
        timers_.erase(next);
        if (Alive(timer.owner))
            CallAdHandler("timer", "an ad", timer.fire);
    }

    // Events: only those posted so far; handlers' new ones go to the next frame. Most frames
    // have none, and a deque allocates as soon as it is made.
    if (events_.empty())
        return;
    std::deque<Event> batch;
    batch.swap(events_);
    for (Event& event : batch)
        if (Alive(event.owner))
            CallAdHandler(event.what, "an ad", event.deliver);
}

}  // namespace engine
