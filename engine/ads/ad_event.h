#pragma once
// One event of an ad (OnAdLoaded, OnAdClosed ...): a list of handlers the game subscribes
// and unsubscribes. The SDK raises it from its frame hook only, on the main thread, never
// inside the call that caused it (see display_ads.h for when that is).
//
// A raise calls the handlers that were subscribed when it began, in subscription order,
// skipping any that were unsubscribed meanwhile. A handler may subscribe, unsubscribe, call
// back into the SDK (load, show) or destroy the very ad that raised the event: the raise
// then stops at once. A handler that throws is caught and logged; the others still run.
//
//   auto id = interstitial.OnAdClosed.Subscribe([&] { ResumeGame(); });
//   interstitial.OnAdClosed.Unsubscribe(id);

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/life_token.h"

namespace engine {

// Handed out by Subscribe; never 0.
using AdSubscription = uint64_t;

namespace detail {
// Writes the error line for a handler that threw.
void LogThrowingAdHandler(std::string_view what, std::string_view source, const char* message);
}  // namespace detail

// Runs `call`; what it throws is logged as an error naming `what` and `source` (the ad or
// placement) and goes no further: the SDKs never let a game exception out of their hooks.
template <class F>
void CallAdHandler(std::string_view what, std::string_view source, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        detail::LogThrowingAdHandler(what, source, e.what());
    } catch (...) {
        detail::LogThrowingAdHandler(what, source, "an exception of unknown type");
    }
}

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // `name`: the event's name in log lines, e.g. "OnAdLoaded"; a string literal.
    explicit AdEvent(const char* name) : name_(name) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Adds a handler (it must be callable) after those already there.
    AdSubscription Subscribe(Handler handler) {
        SPOTON_ASSERT(handler != nullptr, "an ad event handler must be callable");
        const AdSubscription id = nextId_++;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    // Removes a handler; false when `id` is not (or no longer) subscribed here.
    bool Unsubscribe(AdSubscription id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->id == id) {
                handlers_.erase(it);
                return true;
            }
        }
        return false;
    }
    const char* name() const { return name_; }

    // SDK use: calls the handlers (see the top). `owner` is the token of the ad that holds
    // this event; the caller keeps it alive for the call. Once the ad is gone the raise
    // stops without touching this event again. `source` names the ad in log lines.
    void Raise(const LifeToken& owner, std::string_view source, const Args&... args) {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            if (!owner.alive)
                return;
            if (!IsSubscribed(entry.id))
                continue;
            CallAdHandler(name_, source, [&] { (*entry.handler)(args...); });
        }
    }

  private:
    struct Entry {
        AdSubscription id = 0;             // never 0 once subscribed
        std::shared_ptr<Handler> handler;  // shared so a raise's snapshot stays callable
    };
    bool IsSubscribed(AdSubscription id) const {
        for (const Entry& e : handlers_)
            if (e.id == id)
                return true;
        return false;
    }

    const char* name_;             // for log lines
    std::vector<Entry> handlers_;  // subscription order
    AdSubscription nextId_ = 1;    // next id handed out, from 1
};

}  // namespace engine
