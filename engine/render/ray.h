#pragma once
// A ray in the world: where it starts and the unit direction it travels (camera picking).

#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};                 // metres, world frame. Default the world origin.
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length, world frame. Default +Z.

    // The point `distance` metres along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
