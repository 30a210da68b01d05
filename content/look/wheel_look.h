#pragma once
// Wheels: a tyre with rounded sidewalls and a grooved, blocked tread, and the eight rim
// designs of the shop (dished steel, straight, split, twisted and crossed spokes). Each
// rim's shop picture is drawn from the same design, and the rim meshes map that picture
// straight onto their face (u, v across the wheel), so the fitted picture colours the rim.
//
// Wheel frame: the axle along x, the rim's face towards +x, centred on the hub.

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace content::look {

inline constexpr float kTyreWidth = 0.22f;  // metres

struct RimDesign {
    std::string name;
    engine::Color metal, shadow;
    int spokes = 5;          // arms; 0 with `dish`
    float innerHalf = 0.03;  // half width of an arm at the hub, fraction of the radius
    float outerHalf = 0.03;  // half width at the rim
    float twist = 0.0f;      // turn of an arm's outer end, radians
    bool split = false;      // each arm forks in two towards the rim
    bool cross = false;      // a second set of arms twisted the other way
    bool dish = false;       // a pressed disc with holes instead of arms
};

// The eight designs, in shop order.
const std::vector<RimDesign>& RimDesigns();

// The tyre of a wheel of `radius` metres.
engine::Mesh TyreMesh(float radius);
// The rim of design `design` for a wheel of `radius` metres.
engine::Mesh RimMesh(const RimDesign& design, float radius);
// A whole wheel of design `design`: the tyre, and the rim with its face on both sides (so
// one mesh serves the wheels of both sides), all coloured by the design's picture (the tyre
// takes the picture's rubber).
engine::Mesh WheelMesh(const RimDesign& design, float radius);
// The design's shop picture (size × size pixels): the wheel seen from the side.
engine::TextureRef RimPicture(const RimDesign& design, int size);
// Whether the design's face covers the point at `r` (fraction of the tyre's radius from
// the hub) and angle `a` (radians): what the picture and the mesh share.
bool RimCovers(const RimDesign& design, float r, float a);

}  // namespace content::look
