#pragma once
// From which loop of the frame MyCamera drives its orbit (CamRotation) or its picker
// (Rays): each names one of the component callbacks of engine/core/component.h.

#include <cstdint>

namespace game {

enum class everyFrameOptions : int32_t {
    PerFrame = 0,        // every frame (OnUpdate)
    AfterFrame = 1,      // after all objects have updated in the frame (OnLateUpdate)
    PerPhysicsStep = 2,  // every physics step (OnPhysicsStep)
};

}  // namespace game
