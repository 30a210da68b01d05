/*
 * An empty handle counts as done, and cancelling it does nothing.
 */
#include "engine/tween/tween_handle.h"

namespace engine {

void TweenHandle::Cancel() {
    if (state_)
        state_->done = true;
}

bool TweenHandle::isDone() const {
    return !state_ || state_->done;
}

}  // namespace engine
