#pragma once
// Delayed calls: a component's named method run once, or repeatedly, after a delay in
// seconds of scaled time. Calls are keyed by the component and the method name, so a
// component can cancel "every pending ActiveFailedPanel of mine" without touching other
// components' calls of the same name. Engine-internal: game code uses Component::Invoke,
// InvokeRepeating, CancelInvoke and IsInvoking.
//
// Due calls run in frame step 3, after the components' per-frame callbacks, in the order
// of their due time and, for equal times, in the order they were scheduled. A call
// scheduled while due calls run waits for the next frame at the earliest.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/life_token.h"

namespace engine {

class Component;
class Time;

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}

    // delaySeconds < 0 counts as 0. repeatSeconds <= 0 means once.
    void Schedule(Component& owner, std::string_view method, double delaySeconds,
                  double repeatSeconds, std::function<void()> call);
    void Cancel(const Component& owner, std::string_view method);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, std::string_view method) const;
    std::size_t size() const;

    void RunDue();

  private:
    struct Call {
        const Component* owner = nullptr;
        std::shared_ptr<LifeToken> ownerToken;
        std::string method;
        int64_t dueNanos = 0;
        int64_t repeatNanos = 0;  // 0: once
        uint64_t sequence = 0;
        int64_t scheduledFrame = 0;
        std::function<void()> call;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Call> calls_;
    std::vector<std::size_t> due_;  // RunDue's working list, kept for its storage
    uint64_t nextSequence_ = 0;
};

}  // namespace engine
