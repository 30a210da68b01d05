/*
 * Merges painted parts into two growing meshes, `lit` and `glow`. Every shape but `Panel` is built
 * around its own origin, painted, then handed to `Add` with a transform; `Panel` writes its
 * corners straight into the merged mesh. Both ways first bring the merged colours up to the number
 * of positions, so that new colours line up with their vertices.
 */
#include "content/look/scenery_kit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace content::look {
namespace {

using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

constexpr float kTau = 6.28318530718f;

Mat4 Place(const Vec3& at, float yaw) {
    return glm::rotate(glm::translate(Mat4(1.0f), at), glm::radians(yaw), Vec3(0, 1, 0));
}

// Keeps the colours as long as the positions (Append fills in white where one has none).
void Fill(Mesh& m) {
    m.colors.resize(m.positions.size(), engine::Color::White());
}

}  // namespace

// A linear congruential step, wrapping at 32 bits. The low 8 bits, the least random, are dropped;
// the 24 left fit a float exactly, so the result stays below 1. Each draw moves the state on, so
// an extra draw changes all later ones.
float SceneryKit::Random() {
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 24);
}

void SceneryKit::Add(Mesh part, const Mat4& transform, bool glowing) {
    Mesh& m = glowing ? glow : lit;
    Fill(m);
    m.Append(part, transform);
}

void SceneryKit::Box(const Vec3& base, const Vec3& size, float yaw, Swatch s, bool glowing) {
    Mesh m = engine::meshes::Box(size);
    Paint(m, s);
    // The box mesh is centred on its origin, so it is raised by half its height: 4 high on a base
    // at y = 1, it spans 1 to 5.
    Add(std::move(m), Place(base, yaw) * glm::translate(Mat4(1.0f), Vec3(0, size.y * 0.5f, 0)),
        glowing);
}

void SceneryKit::Cylinder(const Vec3& base, float radius, float height, int segments, Swatch s,
                          bool glowing) {
    Mesh m = engine::meshes::Cylinder(radius, height, segments);
    Paint(m, s);
    Add(std::move(m), Place(base, 0), glowing);
}

void SceneryKit::Cone(const Vec3& base, float r0, float r1, float height, int segments, Swatch s) {
    Mesh m = engine::meshes::Cone(r0, r1, height, segments);
    Paint(m, s);
    Add(std::move(m), Place(base, 0), false);
}

void SceneryKit::Drum(const Vec3& centre, float radius, float length, float yaw, int segments,
                      Swatch s) {
    Mesh m = engine::meshes::Cylinder(radius, length, segments);
    m.colors.clear();  // lying down, it has no bottom to shade
    Paint(m, s);
    // Read from right to left: the cylinder's middle is brought to the origin, its axis tipped
    // from +Y to +Z, then turned by `yaw` and moved to `centre`.
    Add(std::move(m),
        Place(centre, yaw) * glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0)) *
            glm::translate(Mat4(1.0f), Vec3(0, -length * 0.5f, 0)),
        false);
}

void SceneryKit::Ball(const Vec3& centre, const Vec3& radii, Swatch s) {
    constexpr int kRings = 5, kSegments = 8;
    Mesh m;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = kTau * 0.5f * float(r) / kRings;
        for (int k = 0; k <= kSegments; ++k) {
            const float theta = kTau * float(k) / kSegments + float(r % 2) * 0.3f;
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                         std::sin(phi) * std::sin(theta));
            m.positions.push_back(n * radii);
            // Dividing by the radii gives the true normal of a stretched ball, so no radius may be
            // 0.
            m.normals.push_back(glm::normalize(n / radii));
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int k = 0; k < kSegments; ++k) {
            // A row holds 9 vertices, the last closing the ring: r = 1, k = 2 gives a = 11 and,
            // one row down, b = 20.
            const uint32_t a = uint32_t(r * (kSegments + 1) + k), b = a + kSegments + 1;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    Paint(m, s);
    engine::meshes::BakeGroundOcclusion(m, radii.y, 0.55f);
    Add(std::move(m), glm::translate(Mat4(1.0f), centre), false);
}

void SceneryKit::Flat(const Vec3& centre, float width, float length, float yaw, Swatch s) {
    Mesh m = engine::meshes::Quad(width, length);
    Paint(m, s);
    Add(std::move(m), Place(centre, yaw), false);
}

void SceneryKit::Panel(const Vec3& centre, const Vec3& n, float width, float height, Swatch s,
                       bool glowing) {
    const Vec3 up(0, 1, 0), right = glm::cross(up, n) * (width * 0.5f);
    const Vec3 h = up * (height * 0.5f);
    Mesh& m = glowing ? glow : lit;
    Fill(m);
    // Taken before the pushes, since the panel's indices count from the vertices already merged.
    const uint32_t base = uint32_t(m.positions.size());
    for (const Vec3& p :
         {centre + right - h, centre - right - h, centre - right + h, centre + right + h}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(SwatchUv(s));
        m.colors.push_back(engine::Color::White());
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace content::look
