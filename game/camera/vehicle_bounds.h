#pragma once
// The box a vehicle takes up: the bounds of every solid box and hull collider in its tree, in the
// vehicle root's frame, metres. What the bay measures a car's footprint with and what the
// win camera frames.

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

// False (and `min`, `max` untouched) when the tree has no solid box or hull collider.
bool VehicleBounds(const engine::GameObject& vehicle, engine::Vec3& min, engine::Vec3& max);

}  // namespace game
