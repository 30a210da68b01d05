#pragma once
// The clock and the mailbox of one ad SDK. The SDK's calls (LoadAd, Show, Initialize ...)
// never report anything by themselves: they schedule outcomes on REAL time and post events,
// and the SDK's BeginFrame hands both over in RunFrame:
//   1. the timers that are due (the real clock has reached them) fire, earliest due first,
//      equal ones in scheduling order; a timer scheduled while they fire waits for the
//      next frame even when already due;
//   2. the events posted before delivery began are delivered, oldest first; an event posted
//      while delivering (a handler calling back into the SDK) waits for the next frame.
// So a handler may re-enter the SDK freely and a frame never loops on itself. Real time is
// used because the game runs at time scale 0.01 while an ad loads and plays.
//
// Timers and events belong to an owner (the ad's LifeToken): those of an owner that is gone
// are dropped. What a timer or an event throws is caught and logged. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/life_token.h"

namespace engine {

class Time;

class AdDispatcher {
  public:
    using TimerId = uint64_t;  // never 0

    // The real clock in whole nanoseconds.
    static int64_t RealNanos(const Time& time);

    // Calls `fire` in the first RunFrame at or after `dueNanos` of real time.
    TimerId Schedule(int64_t dueNanos, std::shared_ptr<LifeToken> owner,
                     std::function<void()> fire);
    // Drops a timer; 0, fired or unknown ids are ignored.
    void Cancel(TimerId id);

    // Delivers `deliver` in the next RunFrame. `what` names the event in log lines.
    void Post(std::shared_ptr<LifeToken> owner, std::string what, std::function<void()> deliver);

    // See the top. `nowNanos`: the real clock of this frame.
    void RunFrame(int64_t nowNanos);


  private:
    struct Timer {
        TimerId id = 0;                    // scheduling order
        int64_t dueNanos = 0;              // real clock, ns
        std::shared_ptr<LifeToken> owner;  // fire only while alive
        std::function<void()> fire;
    };
    struct Event {
        std::shared_ptr<LifeToken> owner;  // deliver only while alive
        std::string what;                  // for log lines
        std::function<void()> deliver;
    };
    static bool Alive(const std::shared_ptr<LifeToken>& owner) { return owner && owner->alive; }

    std::vector<Timer> timers_;  // scheduling order
    std::deque<Event> events_;   // posting order
    TimerId nextTimer_ = 1;      // next id handed out, from 1
};

}  // namespace engine
