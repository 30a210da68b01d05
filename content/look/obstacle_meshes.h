#pragma once
// The meshes of the obstacle kinds (content/data/obstacle_kinds.cpp), each made for the
// obstacle's size (width x, height y, length z, metres) and standing on the origin (y is
// the base). Where a kind is hit by boxes, its mesh is those very boxes.

#include <vector>

#include "content/data/obstacle_kinds.h"
#include "engine/render/mesh.h"

namespace content::look {

// A box of `size` standing on the origin (boxes, walls, barriers, pillars, the fence).
engine::Mesh StandingBoxMesh(const engine::Vec3& size);
std::vector<ObstacleBox> StandingBoxParts(const engine::Vec3& size);

// A traffic cone as wide as `size.x` at its base and `size.y` tall (hit by its hull).
engine::Mesh ConeMesh(const engine::Vec3& size);

// The outline of a parked car: the lower body clear of the ground and the cabin set back
// on it, its roof at the size's height (levels draw the lofted bodies, parked_car.h).
engine::Mesh ParkedCarMesh(const engine::Vec3& size);
std::vector<ObstacleBox> ParkedCarParts(const engine::Vec3& size);

// A barrier arm (size: the boom's length, the pivot's height, the boom's thickness): the
// post it swings on, standing on the origin; and the boom, in its own frame, which has
// its origin at the pivot and lies along +X from it.
engine::Mesh ArmPostMesh(const engine::Vec3& size);
std::vector<ObstacleBox> ArmPostParts(const engine::Vec3& size);
engine::Mesh BoomMesh(const engine::Vec3& size);
std::vector<ObstacleBox> BoomParts(const engine::Vec3& size);

// A sliding gate (size: width across the way, height, thickness): the post it shuts
// against, at its +X end; and the panel, standing on the origin of its own frame.
engine::Mesh GatePostMesh(const engine::Vec3& size);
std::vector<ObstacleBox> GatePostParts(const engine::Vec3& size);
engine::Mesh GatePanelMesh(const engine::Vec3& size);
std::vector<ObstacleBox> GatePanelParts(const engine::Vec3& size);

}  // namespace content::look
