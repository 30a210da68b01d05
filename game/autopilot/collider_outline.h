#pragma once
// The plan-view outline of a collider as it stands in the world now: the corners of a box,
// the points of a hull (grown by the hull's own margin), the box round a sphere or a
// capsule, dropped onto the ground (see convex_footprint.h).

#include <vector>

#include "engine/core/math.h"
#include "game/autopilot/convex_footprint.h"

namespace engine {
class Collider;
}

namespace game {

// World points that span the collider's shape (metres). Empty for a hull without points.
std::vector<engine::Vec3> ColliderCorners(const engine::Collider& collider);
// Their outline, grown by the shape's own outward margin.
ConvexFootprint ColliderOutline(const engine::Collider& collider);

}  // namespace game
