#pragma once
// Tools for making smooth shapes in code: surfaces sampled on a grid (lofts between
// sections, lathes around an axle), caps, strips, tints and baked occlusion, and the point
// lists that hull colliders are built from. The car bodies, tyres, rims and the driver
// figure are made with them.
//
// Winding: a triangle a-b-c faces the side opposite to cross(b − a, c − a) (the engine's
// left-handed convention, engine/render/mesh.h). The builders here orient every triangle
// by an outward hint instead of by the order of its points, so callers only say which
// side is out.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace content::look {

using engine::Color;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// A surface sampled on `rows` × `cols` points (row-major). Neighbouring points make quads;
// with `wrap` the last column joins the first (closed sections).
struct SurfaceGrid {
    int rows = 0;
    int cols = 0;
    bool wrap = false;
    std::vector<Vec3> points;  // rows * cols
    std::vector<Vec2> uvs;     // empty, or one per point
    std::vector<Color> tints;  // empty, or one per point (multiplies the light)

    SurfaceGrid() = default;
    SurfaceGrid(int r, int c, bool closed = false);
    Vec3& At(int r, int c) { return points[std::size_t(r * cols + c)]; }
    const Vec3& At(int r, int c) const { return points[std::size_t(r * cols + c)]; }
};

// Says which way is out at a point of a surface.
using OutwardHint = std::function<Vec3(const Vec3& point)>;
// Out is away from `centre`.
OutwardHint AwayFrom(const Vec3& centre);
// Out is away from the line through `origin` along `axis`.
OutwardHint AwayFromAxis(const Vec3& origin, const Vec3& axis);
// Out is always `direction`.
OutwardHint Towards(const Vec3& direction);

// Appends the grid's quads to `mesh` facing out, with smooth (area-weighted) normals over
// the grid. Degenerate quads (collapsed rows) add nothing visible.
void AddSurface(Mesh& mesh, const SurfaceGrid& grid, const OutwardHint& outward);
// Appends a flat fan closing the loop `loop` (in order around its centre), facing `normal`.
void AddCap(Mesh& mesh, const std::vector<Vec3>& loop, const Vec3& normal, Color tint);
// A lathe around the X axis: `profile` holds (x along the axle, radius) points, walked so
// that the outside is on the left-hand side ((dx, dr) turned a quarter anticlockwise points
// out); `segments` around. `radiusAt` may reshape each point's radius by angle (tread).
Mesh Lathe(
    const std::vector<Vec2>& profile, int segments,
    const std::function<float(float radius, float angle, int profileIndex)>& radiusAt = nullptr);
// A box of `size` centred on `centre` with edges rounded by `bevel` on every side (each
// corner a smoothed octant), `steps` rows per rounded edge.
Mesh BevelBox(const Vec3& size, const Vec3& centre, float bevel, int steps = 2);
// A prism: the convex or star-shaped polygon `outline` (XY, around its centre) pushed
// along Z from z0 to z1, with the side edges smooth and the two faces flat.
Mesh Extrude(const std::vector<Vec2>& outline, float z0, float z1);

// Transforms of a mesh in place.
void Translate(Mesh& mesh, const Vec3& offset);
void Transform(Mesh& mesh, const engine::Mat4& m);
// Multiplies every vertex colour by `tint` (colours made white first when missing).
void Tint(Mesh& mesh, const Color& tint);
// Multiplies the vertex colours by the occlusion of standing on the ground at height
// `ground` (full light from `reach` metres up, `darkest` at the ground) and of facing down.
void BakeOcclusion(Mesh& mesh, float ground, float reach, float darkest);

// The points a hull collider is built from: every position of `meshes`, with points closer
// than `weld` metres to one already taken left out.
std::vector<Vec3> HullPoints(const std::vector<const Mesh*>& meshes, float weld = 0.004f);

// `points` drawn in by `margin` on every side (scaled about their middle, axis by axis), so
// that a hull keeping that margin round them ends where they end.
std::vector<Vec3> InsetBy(std::vector<Vec3> points, float margin);

// Smallest and largest corner of points (zero for none).
void Extents(const std::vector<Vec3>& points, Vec3& min, Vec3& max);

}  // namespace content::look
