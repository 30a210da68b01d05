#pragma once
// Triangle meshes made by content code: positions, normals and texture coordinates per
// vertex, three indices per triangle. The collision shape of an obstacle is built from
// the very mesh that is drawn (MeshCollider takes `positions`), so what the player sees is
// what the player hits.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;  // metres, in the object's local frame
    std::vector<Vec3> normals;    // unit length, one per position
    std::vector<Vec2> uvs;        // 0..1, one per position
    // Baked ambient occlusion (or a tint) multiplying the light that reaches each vertex,
    // one per position; empty: white everywhere. The shape builders below fill it.
    std::vector<Color> colors;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // Axis-aligned bounds of the positions.
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
    // Adds `other` placed by `transform` (its colours too; white where either has none).
    void Append(const Mesh& other, const Mat4& transform);
};

using MeshRef = std::shared_ptr<const Mesh>;

// Procedural shapes, each centred on the origin unless said otherwise.
namespace meshes {
// A box of `size` (x, y, z) metres.
Mesh Box(const Vec3& size);
// A box whose vertical edges are rounded with `radius` (car bodies, bollards).
Mesh RoundedBox(const Vec3& size, float radius, int segments = 4);
// A cylinder along +Y, base at y = 0.
Mesh Cylinder(float radius, float height, int segments = 16);
// A cone along +Y, base at y = 0 (traffic cones).
Mesh Cone(float baseRadius, float topRadius, float height, int segments = 16);
// A wheel along +X (axle), centred: tyre of `radius`, `width`.
Mesh Wheel(float radius, float width, int segments = 18);
// A flat rectangle in the XZ plane facing +Y (painted lines, plates).
Mesh Quad(float width, float length);

// Bakes the occlusion of standing on the ground into `mesh.colors`: vertices near the
// mesh's lowest point get less light (to `darkest` at the very bottom, full light from
// `reach` metres up, at most half the mesh's height), and faces turned downwards a little
// less again. Box, RoundedBox, Cone and Cylinder do this with the defaults; Wheel darkens
// the middle of its faces (the hub) instead.
void BakeGroundOcclusion(Mesh& mesh, float reach = 0.5f, float darkest = 0.62f);
}  // namespace meshes

}  // namespace engine
