/*
 * Generates and edits meshes in code. Lathe, BevelBox and Extrude lay out a SurfaceGrid and pass
 * it with an outward hint to AddSurface, which picks each triangle's winding and sums the normals;
 * the last two then close their ends with AddCap. The editing functions change a finished mesh in
 * place, and BakeOcclusion reads heights and normals, so it belongs after the mesh has been moved
 * to its resting place. HullPoints, InsetBy and Extents work on bare point lists.
 */
#include "content/look/mesh_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

namespace content::look {
namespace {

constexpr float kTau = 6.28318530718f;

// The outward face normal of a-b-c in the engine's winding (see mesh_kit.h).
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    // The length is twice the triangle's area, which AddSurface uses as a weight. For a (0,0,0), b
    // (1,0,0), c (0,1,0) the cross product is (0,0,1), so the face looks towards −Z.
    return -glm::cross(b - a, c - a);
}

}  // namespace

// Points start at zero and have to be filled through At; uvs and tints stay empty until the caller
// sizes them.
SurfaceGrid::SurfaceGrid(int r, int c, bool closed)
    : rows(r), cols(c), wrap(closed), points(std::size_t(r * c), Vec3(0.0f)) {}

OutwardHint AwayFrom(const Vec3& centre) {
    return [centre](const Vec3& p) { return p - centre; };
}

// Takes away the part of the offset that runs along the axis, leaving the perpendicular from the
// line to the point. The axis may have any length but zero, since it is normalised first. The
// values are captured by copy because the hint outlives the arguments.
OutwardHint AwayFromAxis(const Vec3& origin, const Vec3& axis) {
    const Vec3 a = glm::normalize(axis);
    return [origin, a](const Vec3& p) {
        const Vec3 d = p - origin;
        return d - a * glm::dot(d, a);
    };
}

OutwardHint Towards(const Vec3& direction) {
    return [direction](const Vec3&) { return direction; };
}

void AddSurface(Mesh& mesh, const SurfaceGrid& g, const OutwardHint& outward) {
    if (g.rows < 2 || g.cols < 2)
        return;
    // Grid indices count from zero, so they are shifted past the vertices already in the mesh.
    const uint32_t base = uint32_t(mesh.positions.size());
    const std::size_t n = g.points.size();
    // Colours are kept for every vertex or for none. Once either side has them, the older vertices
    // are filled with white so that the new colours line up with their positions.
    const bool colored = !mesh.colors.empty() || !g.tints.empty();
    if (colored)
        mesh.colors.resize(mesh.positions.size(), Color::White());
    std::vector<Vec3> normals(n, Vec3(0.0f));
    const int quadCols = g.wrap ? g.cols : g.cols - 1;
    std::vector<uint32_t> tris;
    tris.reserve(std::size_t((g.rows - 1) * quadCols) * 6);
    // The modulo brings column cols back to column 0, which closes a wrapped grid without a second
    // set of vertices and keeps its shading smooth there.
    auto index = [&](int r, int c) { return uint32_t(r * g.cols + (c % g.cols)); };
    for (int r = 0; r + 1 < g.rows; ++r) {
        for (int c = 0; c < quadCols; ++c) {
            const uint32_t q[4] = {index(r, c), index(r, c + 1), index(r + 1, c + 1),
                                   index(r + 1, c)};
            // Split along the shorter diagonal so curved quads fold the way the surface bends.
            const float d02 = glm::length(g.points[q[0]] - g.points[q[2]]);
            const float d13 = glm::length(g.points[q[1]] - g.points[q[3]]);
            const bool along02 = d02 <= d13;
            // With the diagonal 0-2 the triangles are 0-1-2 and 0-2-3; otherwise they are 0-1-3
            // and 1-2-3. Both cases go round the quad the same way.
            const uint32_t split[2][3] = {{q[0], q[1], along02 ? q[2] : q[3]},
                                          {along02 ? q[0] : q[1], q[2], q[3]}};
            for (const uint32_t* t : split) {
                const Vec3 &a = g.points[t[0]], &b = g.points[t[1]], &c2 = g.points[t[2]];
                Vec3 fn = FaceNormal(a, b, c2);
                const float area = glm::length(fn);
                if (area < 1e-10f)
                    continue;  // a collapsed row or column
                const Vec3 hint = outward((a + b + c2) / 3.0f);
                uint32_t i0 = t[0], i1 = t[1], i2 = t[2];
                // The hint only decides a sign, so it needn't be exact or of unit length. Indices
                // and normal are flipped together, or the lighting would disagree with the visible
                // side.
                if (glm::dot(fn, hint) < 0.0f) {
                    std::swap(i1, i2);
                    fn = -fn;
                }
                // The normal is added at its full length, so larger triangles weigh more in the
                // vertex's average.
                for (uint32_t i : {i0, i1, i2})
                    normals[i] += fn;
                tris.insert(tris.end(), {base + i0, base + i1, base + i2});
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float len = glm::length(normals[i]);
        // A point that only touched collapsed triangles has no sum to normalise and takes the
        // hint's direction. The small offset keeps a zero hint from being normalised.
        Vec3 nrm = len > 1e-12f ? normals[i] / len : glm::normalize(outward(g.points[i]) + 1e-6f);
        mesh.positions.push_back(g.points[i]);
        mesh.normals.push_back(nrm);
        mesh.uvs.push_back(i < g.uvs.size() ? g.uvs[i] : Vec2(0.0f));
        if (colored)
            mesh.colors.push_back(i < g.tints.size() ? g.tints[i] : Color::White());
    }
    mesh.indices.insert(mesh.indices.end(), tris.begin(), tris.end());
}

// The cap gets vertices of its own instead of sharing the rim's, so its flat normal leaves a hard
// edge against the sides. The fan starts at the average of the loop's points, and the loop must be
// visible from there without crossing itself.
void AddCap(Mesh& mesh, const std::vector<Vec3>& loop, const Vec3& normal, Color tint) {
    if (loop.size() < 3)
        return;
    if (mesh.colors.size() < mesh.positions.size())
        mesh.colors.resize(mesh.positions.size(), Color::White());
    Vec3 centre(0.0f);
    for (const Vec3& p : loop)
        centre += p;
    centre /= float(loop.size());
    const Vec3 n = glm::normalize(normal);
    const uint32_t base = uint32_t(mesh.positions.size());
    mesh.positions.push_back(centre);
    for (const Vec3& p : loop)
        mesh.positions.push_back(p);
    // One more than the loop's size, because the centre vertex comes first.
    for (std::size_t i = 0; i <= loop.size(); ++i) {
        mesh.normals.push_back(n);
        mesh.colors.push_back(tint);
    }
    // Planar UVs on the cap's own plane.
    const Vec3 u = glm::normalize(glm::abs(n.y) < 0.9f ? glm::cross(n, Vec3(0, 1, 0))
                                                       : glm::cross(n, Vec3(1, 0, 0)));
    // Already of unit length, as n and u are perpendicular unit vectors. The UVs therefore run at
    // one per unit of length, with the centre at 0.5, 0.5.
    const Vec3 v = glm::cross(n, u);
    for (std::size_t i = 0; i <= loop.size(); ++i) {
        const Vec3 d = mesh.positions[base + i] - centre;
        mesh.uvs.push_back({0.5f + glm::dot(d, u), 0.5f + glm::dot(d, v)});
    }
    for (std::size_t i = 0; i < loop.size(); ++i) {
        uint32_t a = base, b = base + 1 + uint32_t(i),
                 c = base + 1 + uint32_t((i + 1) % loop.size());
        const Vec3 fn = FaceNormal(mesh.positions[a], mesh.positions[b], mesh.positions[c]);
        // The loop may run either way round; each triangle is turned to face the normal.
        if (glm::dot(fn, n) < 0.0f)
            std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
}

// A profile of fewer than two points or fewer than three segments gives an empty mesh. The ends
// are left open.
Mesh Lathe(const std::vector<Vec2>& profile, int segments,
           const std::function<float(float, float, int)>& radiusAt) {
    Mesh m;
    m.name = "Lathe";
    const int cols = int(profile.size());
    if (cols < 2 || segments < 3)
        return m;
    // Rows run around the axle (the seam repeated for its UVs), columns along the profile.
    SurfaceGrid g(segments + 1, cols);
    g.uvs.resize(g.points.size());
    std::vector<Vec2> out(profile.size());  // outward direction of each profile point
    for (int c = 0; c < cols; ++c) {
        // The direction at a point comes from its two neighbours; at the ends the point stands in
        // for the missing one.
        const Vec2 prev = profile[std::size_t(std::max(c - 1, 0))];
        const Vec2 next = profile[std::size_t(std::min(c + 1, cols - 1))];
        const Vec2 t = next - prev;
        // A step towards +X, t = (1, 0), gives (0, 1): out is then away from the axle. Walked the
        // other way, the surface would face the axle.
        out[std::size_t(c)] = Vec2(-t.y, t.x);  // a quarter turn anticlockwise
    }
    for (int r = 0; r <= segments; ++r) {
        // The modulo gives the last row the same angle as the first, exactly zero, so the seam
        // closes without a gap and radiusAt sees equal angles there.
        const float a = kTau * float(r % segments) / float(segments);
        for (int c = 0; c < cols; ++c) {
            const Vec2 p = profile[std::size_t(c)];
            const float radius = radiusAt ? radiusAt(p.y, a, c) : p.y;
            g.At(r, c) = Vec3(p.x, radius * std::cos(a), radius * std::sin(a));
            g.uvs[std::size_t(r * cols + c)] = {float(r) / float(segments),
                                                float(c) / float(cols - 1)};
        }
    }
    // The hint: the profile's outward direction turned to the point's angle.
    std::vector<Vec2> hints = out;
    // AddSurface asks at triangle centres, which are not grid points, and radiusAt may have moved
    // the radius, so the profile point has to be searched for.
    AddSurface(m, g, [hints, profile](const Vec3& p) {
        // The nearest profile point by (x, radius) gives the hint.
        const float radius = std::hypot(p.y, p.z);
        std::size_t best = 0;
        float bestD = 1e30f;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const float d = std::hypot(profile[i].x - p.x, profile[i].y - radius);
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        const Vec2 h = hints[best];
        // On the axle itself there is no radial direction, so +Y stands in to avoid dividing by
        // zero.
        const Vec3 radial = radius > 1e-6f ? Vec3(0, p.y, p.z) / radius : Vec3(0, 1, 0);
        return Vec3(h.x, 0, 0) + radial * h.y;
    });
    return m;
}

Mesh BevelBox(const Vec3& size, const Vec3& centre, float bevel, int steps) {
    const Vec3 h = size * 0.5f;
    // Half the smallest side is the limit; beyond it the inner box would have a negative size.
    bevel = std::clamp(bevel, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
    steps = std::max(steps, 1);
    // A rounded box as a grid: rows from bottom to top (y), columns around (xz), each
    // point pushed out from the inner box by `bevel` along its direction.
    const Vec3 inner = h - Vec3(bevel);
    std::vector<float> ys;  // angles from −90° to 90° for the rows
    for (int i = 0; i <= steps; ++i)
        ys.push_back(-kTau * 0.25f + kTau * 0.25f * float(i) / float(steps));
    // Zero degrees appears twice, once ending the lower half and once starting the upper. With two
    // steps the rows are at −90, −45, 0, 0, 45 and 90, and the quads between the two zeros form
    // the upright sides.
    for (int i = 0; i <= steps; ++i)
        ys.push_back(kTau * 0.25f * float(i) / float(steps));
    const int cornerPts = steps + 1;
    const int cols = 4 * cornerPts;
    SurfaceGrid g(int(ys.size()), cols, true);
    g.uvs.resize(g.points.size());
    for (int r = 0; r < g.rows; ++r) {
        const float el = ys[std::size_t(r)];
        const float yInner = r <= steps ? -inner.y : inner.y;
        for (int q = 0; q < 4; ++q) {
            // Each quarter turn belongs to one corner of the inner box. Neighbouring corners
            // repeat the angle they share, so the quad between them is a flat side.
            const float sx = (q == 0 || q == 3) ? 1.0f : -1.0f;
            const float sz = (q < 2) ? 1.0f : -1.0f;
            for (int i = 0; i < cornerPts; ++i) {
                const float az = kTau * 0.25f * (float(q) + float(i) / float(steps));
                const Vec3 dir(std::cos(el) * std::cos(az), std::sin(el),
                               std::cos(el) * std::sin(az));
                const Vec3 p = Vec3(sx * inner.x, yInner, sz * inner.z) + dir * bevel;
                g.At(r, q * cornerPts + i) = centre + p;
                // Taken from x and y before the centre is added, so both run from 0 to 1 across
                // the box whatever its position; z has no influence.
                g.uvs[std::size_t(r * cols + q * cornerPts + i)] = {
                    0.5f + p.x / std::max(size.x, 1e-4f), 0.5f + p.y / std::max(size.y, 1e-4f)};
            }
        }
    }
    Mesh m;
    m.name = "BevelBox";
    AddSurface(m, g, AwayFrom(centre));
    // Top and bottom faces: the flat middles.
    for (int side = 0; side < 2; ++side) {
        // The first and last rows have shrunk to the inner box's rectangle. Its corners occur
        // several times in the loop, which only adds triangles without area.
        std::vector<Vec3> loop;
        const int r = side == 0 ? g.rows - 1 : 0;
        for (int c = 0; c < cols; ++c)
            loop.push_back(g.At(r, c));
        AddCap(m, loop, Vec3(0, side == 0 ? 1.0f : -1.0f, 0), Color::White());
    }
    return m;
}

Mesh Extrude(const std::vector<Vec2>& outline, float z0, float z1) {
    Mesh m;
    m.name = "Extrude";
    const int n = int(outline.size());
    if (n < 3)
        return m;
    // The average of the corners serves as the middle for the side hints and the caps, so the
    // outline must be star-shaped as seen from it.
    Vec2 c(0.0f);
    for (const Vec2& p : outline)
        c += p;
    c /= float(n);
    SurfaceGrid g(2, n, true);
    for (int i = 0; i < n; ++i) {
        g.At(0, i) = Vec3(outline[std::size_t(i)], z0);
        g.At(1, i) = Vec3(outline[std::size_t(i)], z1);
    }
    AddSurface(m, g, AwayFromAxis(Vec3(c, 0.0f), Vec3(0, 0, 1)));
    std::vector<Vec3> front, back;
    for (const Vec2& p : outline) {
        back.push_back(Vec3(p, z0));
        front.push_back(Vec3(p, z1));
    }
    // When z1 lies below z0 the two faces trade directions, so both still look away from the
    // prism.
    AddCap(m, front, Vec3(0, 0, z1 >= z0 ? 1.0f : -1.0f), Color::White());
    AddCap(m, back, Vec3(0, 0, z1 >= z0 ? -1.0f : 1.0f), Color::White());
    return m;
}

void Translate(Mesh& mesh, const Vec3& offset) {
    for (Vec3& p : mesh.positions)
        p += offset;
}

void Transform(Mesh& mesh, const engine::Mat4& m) {
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. The matrix
    // must be invertible, so no axis may be scaled to zero.
    const glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        mesh.positions[i] = Vec3(m * engine::Vec4(mesh.positions[i], 1.0f));
        if (i < mesh.normals.size())
            mesh.normals[i] = glm::normalize(nm * mesh.normals[i]);
    }
    // A mirroring transform turns the winding inside out: swap to keep faces facing out.
    if (glm::determinant(glm::mat3(m)) < 0.0f)
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
}

void Tint(Mesh& mesh, const Color& tint) {
    mesh.colors.resize(mesh.positions.size(), Color::White());
    // The mesh keeps its own alpha; the tint's is ignored.
    for (Color& c : mesh.colors)
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
}

void BakeOcclusion(Mesh& mesh, float ground, float reach, float darkest) {
    mesh.colors.resize(mesh.positions.size(), Color::White());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float t =
            std::clamp((mesh.positions[i].y - ground) / std::max(reach, 1e-4f), 0.0f, 1.0f);
        // A smoothstep from darkest to full light. With darkest 0.4, halfway up gives 0.4 + 0.6 ×
        // 0.5 = 0.7; a normal pointing straight down then takes off a quarter, leaving 0.525.
        float light = darkest + (1.0f - darkest) * t * t * (3.0f - 2.0f * t);
        const float down = i < mesh.normals.size() ? std::max(-mesh.normals[i].y, 0.0f) : 0.0f;
        light *= 1.0f - 0.25f * down;
        Color& c = mesh.colors[i];
        c = {c.r * light, c.g * light, c.b * light, c.a};
    }
}

// Points are sorted into cubes of side weld, which must be above zero, and one point per cube is
// kept. At 0.004, x values 0.0039 and 0.0041 fall into different cubes and both stay. Null meshes
// are skipped.
std::vector<Vec3> HullPoints(const std::vector<const Mesh*>& meshes, float weld) {
    std::vector<std::tuple<int64_t, int64_t, int64_t, Vec3>> cells;
    for (const Mesh* m : meshes) {
        if (!m)
            continue;
        for (const Vec3& p : m->positions)
            cells.emplace_back(int64_t(std::floor(p.x / weld)), int64_t(std::floor(p.y / weld)),
                               int64_t(std::floor(p.z / weld)), p);
    }
    // Sorting puts points of the same cube side by side, so comparing with the previous entry
    // finds the repeats. Positions within a cube aren't compared, so which one survives is left to
    // the sort.
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    std::vector<Vec3> out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && std::get<0>(cells[i]) == std::get<0>(cells[i - 1]) &&
            std::get<1>(cells[i]) == std::get<1>(cells[i - 1]) &&
            std::get<2>(cells[i]) == std::get<2>(cells[i - 1]))
            continue;
        out.push_back(std::get<3>(cells[i]));
    }
    return out;
}

std::vector<Vec3> InsetBy(std::vector<Vec3> points, float margin) {
    Vec3 lo, hi;
    Extents(points, lo, hi);
    const Vec3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    Vec3 scale(1.0f);
    // A half size of 1 with margin 0.1 scales by 0.9. At twice the margin or less the factor stays
    // at 0.5, so thin shapes don't collapse or turn inside out, and a flat axis causes no division
    // by zero.
    for (int i = 0; i < 3; ++i)
        scale[i] = half[i] > 2.0f * margin ? (half[i] - margin) / half[i] : 0.5f;
    for (Vec3& p : points)
        p = mid + (p - mid) * scale;
    return points;
}

void Extents(const std::vector<Vec3>& points, Vec3& min, Vec3& max) {
    min = max = Vec3(0.0f);
    if (points.empty())
        return;
    // Starting from a real point keeps the origin out of the box when the points lie away from it.
    min = max = points.front();
    for (const Vec3& p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

}  // namespace content::look
