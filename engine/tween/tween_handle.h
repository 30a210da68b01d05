#pragma once
// What Tweens hands back for one tween: lets the caller stop it early and ask whether it
// is still running. Copies refer to the same tween; the tween does not depend on any
// handle staying alive.

#include <memory>

namespace engine {

class TweenHandle {
  public:
    // The state the handle and the Tweens service share.
    struct State {
        bool done = false;  // reached its target, was cancelled, or its object went away
    };

    // An empty handle: isDone() is true and Cancel() does nothing.
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Stops the tween where it is (the value stays as last written). Idempotent.
    void Cancel();
    // No longer running: at its target, cancelled, or its object destroyed.
    bool isDone() const;

  private:
    std::shared_ptr<State> state_;  // shared with Tweens; null for an empty handle
};

}  // namespace engine
