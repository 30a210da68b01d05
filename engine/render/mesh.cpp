/*
 * Builds simple solids as vertex and index lists and bakes shade into their vertex colours. Each
 * face appends its own vertices, so neighbouring faces keep separate normals and edges look hard.
 * Box, RoundedBox and Cone call BakeGroundOcclusion last, because it reads the finished positions
 * and normals and overwrites the colours. Wheel is made from Cylinder, itself a Cone with equal
 * radii, and swaps the baked shade for its own.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// An empty mesh gives the origin. Otherwise the search starts from the first vertex, not from
// zero, so a mesh that lies away from the origin does not get bounds stretched to reach it.
Vec3 Mesh::BoundsMin() const {
    Vec3 m(0.0f);
    if (positions.empty())
        return m;
    m = positions.front();
    for (const Vec3& p : positions)
        m = glm::min(m, p);
    return m;
}

Vec3 Mesh::BoundsMax() const {
    Vec3 m(0.0f);
    if (positions.empty())
        return m;
    m = positions.front();
    for (const Vec3& p : positions)
        m = glm::max(m, p);
    return m;
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    // Taken before any vertex is added, since the appended indices are shifted by it: with 24
    // vertices already here, index 5 of the other mesh becomes 29.
    const uint32_t base = uint32_t(positions.size());
    const bool colored = !colors.empty() || !other.colors.empty();
    // Colours are either absent or one per vertex. When just one of the meshes has them, the
    // other's vertices count as white.
    if (colored)
        colors.resize(positions.size(), Color::White());
    // The inverse transpose keeps normals at right angles to their surface under uneven scale, and
    // the 3x3 part leaves the translation out. The transform must be invertible.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
        // Normals have no fallback as uvs and colours do: the other mesh must hold one per
        // position.
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
        if (colored)
            colors.push_back(i < other.colors.size() ? other.colors[i] : Color::White());
    }
    for (uint32_t idx : other.indices)
        indices.push_back(base + idx);
}

namespace meshes {
namespace {
constexpr float kTau = 6.28318530718f;

// Adds a quad a-b-c-d (counter-clockwise seen from outside, in the left-handed frame:
// looking at the face with +Y up, a b c d go round anticlockwise) with one normal.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const uint32_t base = uint32_t(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    // v runs downwards: 1 along the edge a-b, 0 along c-d.
    m.uvs.insert(m.uvs.end(), {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// How far up the ground's occlusion reaches (BakeGroundOcclusion's default).
constexpr float kOcclusionReach = 0.5f;

// A side face a-b-c-d as AddQuad (a, b along the bottom, c, d along the top). A face
// taller than twice the occlusion's reach gets a row of vertices at that height, so the
// baked shade stays near the ground instead of spreading over the whole face.
void AddSide(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const float height = d.y - a.y;
    if (height <= 2.0f * kOcclusionReach) {
        AddQuad(m, a, b, c, d, n);
        return;
    }
    // A face 2 m high gives t = 0.5 / 2 = 0.25, so e and f lie 0.5 m above the bottom edge and
    // their v is 0.75.
    const float t = kOcclusionReach / height;
    const Vec3 e = a + (d - a) * t, f = b + (c - b) * t;
    const uint32_t base = uint32_t(m.positions.size());
    for (const Vec3& p : {a, b, f, e, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(),
                 {Vec2(0, 1), Vec2(1, 1), Vec2(1, 1 - t), Vec2(0, 1 - t), Vec2(1, 0), Vec2(0, 0)});
    // The vertices are stored as a b f e c d, so the lower quad is 0 1 2 3 and the upper one 3 2 4
    // 5, sharing the middle row.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base + 3,
                                       base + 2, base + 4, base + 3, base + 4, base + 5});
}
}  // namespace

Mesh Box(const Vec3& size) {
    Mesh m;
    m.name = "Box";
    const Vec3 h = size * 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z faces.
    AddSide(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
    AddSide(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z},
            {-1, 0, 0});
    // Top and bottom lie flat and have no height to split, so they are plain quads.
    AddQuad(m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
    AddQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z},
            {0, -1, 0});
    AddSide(m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
    AddSide(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
            {0, 0, -1});
    BakeGroundOcclusion(m);
    return m;
}

Mesh RoundedBox(const Vec3& size, float radius, int segments) {
    // A larger radius would push the corner centres past each other; a footprint of 2 by 4 caps it
    // at 1.
    radius = std::min(radius, 0.5f * std::min(size.x, size.z));
    if (radius <= 0.0f || segments < 1)
        return Box(size);
    Mesh m;
    m.name = "RoundedBox";
    const Vec3 h = size * 0.5f;
    // The outline in XZ: four quarter circles at the corners.
    std::vector<Vec2> ring;
    const Vec2 centres[4] = {{h.x - radius, h.z - radius},
                             {-(h.x - radius), h.z - radius},
                             {-(h.x - radius), -(h.z - radius)},
                             {h.x - radius, -(h.z - radius)}};
    // Corner c sweeps the quarter turn that starts at c * 90 degrees, both ends included, so 4
    // segments give 4 * 5 = 20 points. The straight sides are the steps from one corner's last
    // point to the next corner's first.
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * 0.25f * (float(c) + float(s) / float(segments));
            ring.push_back(centres[c] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    const std::size_t n = ring.size();
    // Sides.
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first and closes the outline.
        const Vec2 a = ring[i], b = ring[(i + 1) % n];
        const Vec2 mid = glm::normalize((a + b) * 0.5f);
        AddSide(m, {a.x, -h.y, a.y}, {b.x, -h.y, b.y}, {b.x, h.y, b.y}, {a.x, h.y, a.y},
                glm::normalize(Vec3(mid.x, 0, mid.y)));
    }
    // Top and bottom as fans.
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? h.y : -h.y;
        const Vec3 normal(0, side == 0 ? 1.0f : -1.0f, 0);
        const uint32_t centre = uint32_t(m.positions.size());
        m.positions.push_back({0, y, 0});
        m.normals.push_back(normal);
        m.uvs.push_back({0.5f, 0.5f});
        for (const Vec2& p : ring) {
            m.positions.push_back({p.x, y, p.y});
            m.normals.push_back(normal);
            // Maps the footprint to 0..1: x from -size.x / 2 to size.x / 2 becomes u from 0 to 1.
            m.uvs.push_back({0.5f + p.x / size.x, 0.5f + p.y / size.z});
        }
        for (std::size_t i = 0; i < n; ++i) {
            const uint32_t a = centre + 1 + uint32_t(i), b = centre + 1 + uint32_t((i + 1) % n);
            // Seen from below the outline runs the other way round, so the bottom fan swaps a and
            // b to face outwards.
            if (side == 0) {
                m.indices.insert(m.indices.end(), {centre, a, b});
            } else {
                m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
    }
    BakeGroundOcclusion(m);
    return m;
}

Mesh Cone(float baseRadius, float topRadius, float height, int segments) {
    Mesh m;
    m.name = "Cone";
    // Fewer than three sides would enclose no volume.
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * float(i) / float(segments),
                    a1 = kTau * float(i + 1) / float(segments);
        const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // The narrowing per metre of height tips the normal upwards: radii 0.2 and 0.05 over a
        // height of 0.5 give 0.3, equal radii give 0 and a level normal. The height must not be
        // zero.
        const float slope = (baseRadius - topRadius) / height;
        const Vec3 n = glm::normalize(Vec3((d0.x + d1.x) * 0.5f, slope, (d0.z + d1.z) * 0.5f));
        AddQuad(m, d0 * baseRadius, d1 * baseRadius, d1 * topRadius + Vec3(0, height, 0),
                d0 * topRadius + Vec3(0, height, 0), n);
    }
    for (int side = 0; side < 2; ++side) {
        const float r = side == 0 ? topRadius : baseRadius;
        // An end with no radius is a point and needs no cap.
        if (r <= 0.0f)
            continue;
        // The base stands at y = 0, unlike the boxes, which are centred on the origin.
        const float y = side == 0 ? height : 0.0f;
        const Vec3 normal(0, side == 0 ? 1.0f : -1.0f, 0);
        const uint32_t centre = uint32_t(m.positions.size());
        m.positions.push_back({0, y, 0});
        m.normals.push_back(normal);
        m.uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const float a = kTau * float(i) / float(segments);
            m.positions.push_back({r * std::cos(a), y, r * std::sin(a)});
            m.normals.push_back(normal);
            m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + uint32_t(i),
                           b = centre + 1 + uint32_t((i + 1) % segments);
            if (side == 0) {
                m.indices.insert(m.indices.end(), {centre, a, b});
            } else {
                m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
    }
    BakeGroundOcclusion(m);
    return m;
}

Mesh Cylinder(float radius, float height, int segments) {
    Mesh m = Cone(radius, radius, height, segments);
    m.name = "Cylinder";
    return m;
}

Mesh Wheel(float radius, float width, int segments) {
    // A cylinder along +Y turned so its axis is +X, centred on the origin.
    Mesh c = Cylinder(radius, width, segments);
    Mesh m;
    m.name = "Wheel";
    // Read right to left: the shift centres the cylinder along its axis, then the turn of -90
    // degrees about Z takes +Y to +X. With a width of 0.2 the top cap goes from y = 0.2 to 0.1,
    // then to x = 0.1.
    const Mat4 turn = glm::rotate(Mat4(1.0f), -kTau * 0.25f, Vec3(0, 0, 1)) *
                      glm::translate(Mat4(1.0f), Vec3(0, -width * 0.5f, 0));
    // The shade was baked for an upright cylinder; turned with it, it would darken the face at -X
    // instead of the ground side.
    c.colors.clear();
    m.Append(c, turn);
    // The hub sits deeper than the tyre's wall: the middle of each face gets less light.
    m.colors.assign(m.positions.size(), Color::White());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        // The caps' normals lie along X and the tread's at right angles to it, so 0.9 parts them
        // clearly.
        if (std::abs(m.normals[i].x) < 0.9f)
            continue;  // the tread
        const float r = std::hypot(m.positions[i].y, m.positions[i].z) / std::max(radius, 1e-4f);
        // The centre vertex gets 0.55 and the rim 1; interpolation across the fan makes the
        // gradient between.
        const float light = 0.55f + 0.45f * std::clamp(r, 0.0f, 1.0f);
        m.colors[i] = {light, light, light, 1.0f};
    }
    return m;
}

Mesh Quad(float width, float length) {
    Mesh m;
    m.name = "Quad";
    const float hx = width * 0.5f, hz = length * 0.5f;
    AddQuad(m, {-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}, {0, 1, 0});
    return m;
}

void BakeGroundOcclusion(Mesh& mesh, float reach, float darkest) {
    // Done before the early returns, so an empty or flat mesh still ends with one white per
    // vertex.
    mesh.colors.assign(mesh.positions.size(), Color::White());
    if (mesh.positions.empty())
        return;
    // The ground is taken to be at the mesh's own lowest vertex, so the mesh need not stand on y =
    // 0.
    const float bottom = mesh.BoundsMin().y, top = mesh.BoundsMax().y;
    // At most the lower half is shaded: a mesh 0.4 high has its reach cut to 0.2.
    reach = std::min(reach, 0.5f * (top - bottom));
    if (reach <= 1e-4f)
        return;  // flat: nothing stands up to be shaded
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float t = std::clamp((mesh.positions[i].y - bottom) / reach, 0.0f, 1.0f);
        // A smooth step from darkest at the bottom to 1 at the reach: with darkest 0.6, halfway up
        // gives 0.6 + 0.4 * 0.5 = 0.8.
        float light = darkest + (1.0f - darkest) * t * t * (3.0f - 2.0f * t);
        // Only normals that point downwards count, and a face looking straight down loses a
        // further 15 percent.
        const float down = i < mesh.normals.size() ? std::max(-mesh.normals[i].y, 0.0f) : 0.0f;
        light *= 1.0f - 0.15f * down;
        mesh.colors[i] = {light, light, light, 1.0f};
    }
}

}  // namespace meshes
}  // namespace engine
