#pragma once
// One finger on the screen (or the mouse's primary button, which the Input service lists
// among the contacts with id Input::kMouseId) as the frame sees it.

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // down, and moved since the last frame
    Stationary,  // down, and did not move since the last frame
    Ended,       // lifted this frame (its last frame in the list)
};

struct Touch {
    // Finger id as the platform reports it (>= 0), or Input::kMouseId. Default 0.
    int id = 0;
    // Where it is, design px ((0, 0) top-left of the design screen, y down).
    // Default (0, 0).
    Vec2 position{0.0f};
    // How far it moved since the last frame, design px; (0, 0) in its Began frame.
    Vec2 delta{0.0f};
    // Default Began.
    TouchPhase phase = TouchPhase::Began;

    // Down during this frame: every phase but Ended.
    bool down() const { return phase != TouchPhase::Ended; }
};

}  // namespace engine
