#pragma once
// A UI event (a button's click, an input field's end of edit) and its two lists of
// listeners:
//   - wired listeners: bound once by scene set-up code (content/scenes/), the way the
//     scene is authored. RemoveAllListeners() leaves them alone.
//   - run-time listeners: added by the game's components while playing (a controller
//     rebinding "Play" to the level it just selected). RemoveAllListeners() clears them.
//
// Invoke() calls every wired listener, then every run-time listener, each in the order
// added. It works on a copy of both lists, so a listener may add or remove listeners,
// destroy objects (the event's own included) or load a scene: listeners added or removed
// during a call take effect from the next call, and the listeners of the copy all run.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/assert.h"

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddWiredListener(Listener listener) {
        SPOTON_ASSERT(listener != nullptr, "added an empty wired listener");
        wired_.push_back(std::move(listener));
    }
    void AddListener(Listener listener) {
        SPOTON_ASSERT(listener != nullptr, "added an empty listener");
        runtime_.push_back(std::move(listener));
    }
    // Removes every run-time listener; wired listeners stay.
    void RemoveAllListeners() { runtime_.clear(); }

    std::size_t WiredListenerCount() const { return wired_.size(); }
    std::size_t RuntimeListenerCount() const { return runtime_.size(); }

    // Arguments are passed to every listener as given: pass values that outlive the call
    // (not references into the object that raises the event, which a listener may free).
    void Invoke(Args... args) const {
        std::vector<Listener> calls;
        calls.reserve(wired_.size() + runtime_.size());
        calls.insert(calls.end(), wired_.begin(), wired_.end());
        calls.insert(calls.end(), runtime_.begin(), runtime_.end());
        // From here on `this` may be gone: touch only the copy.
        for (const Listener& call : calls)
            call(args...);
    }

  private:
    std::vector<Listener> wired_;
    std::vector<Listener> runtime_;
};

}  // namespace engine
