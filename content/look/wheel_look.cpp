#include "content/look/wheel_look.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/look/mesh_kit.h"

namespace content::look {
namespace {

constexpr float kTau = 6.28318530718f;
// Radii as fractions of the tyre's: the rim's edge, the arms' ends, the hub.
constexpr float kRimEdge = 0.64f;
constexpr float kLipInner = 0.585f;
constexpr float kArmInner = 0.12f;
constexpr float kArmOuter = 0.60f;
constexpr float kHub = 0.15f;
// Dished steel: the band of holes, their count and half angle.
constexpr float kHoleIn = 0.31f, kHoleOut = 0.47f, kHoleHalf = 0.20f;
constexpr int kHoles = 8;
constexpr float kSplit = 0.16f;  // how far apart the forks of a split arm end, radians

float Lerp01(float a, float b, float t) {
    return a + (b - a) * t;
}

float Wrap(float a) {
    a = std::fmod(a + kTau * 0.5f, kTau);
    if (a < 0.0f)
        a += kTau;
    return a - kTau * 0.5f;
}

// One arm's centre line: its angle at fraction t (0 hub .. 1 rim) and its half width there
// (fraction of the tyre's radius).
struct Arm {
    float angle;  // at the hub
    float twist;  // extra turn at the rim
    float fork;   // 0, or ±1 for the two forks of a split arm (from t = 0.5)
    float scale;  // width scale
};

std::vector<Arm> Arms(const RimDesign& d) {
    std::vector<Arm> arms;
    for (int k = 0; k < d.spokes; ++k) {
        const float a = kTau * float(k) / float(d.spokes);
        if (d.split) {
            arms.push_back({a, d.twist, -1.0f, 0.6f});
            arms.push_back({a, d.twist, 1.0f, 0.6f});
        } else {
            arms.push_back({a, d.twist, 0.0f, 1.0f});
        }
        if (d.cross)
            arms.push_back({a + kTau / float(2 * d.spokes), -d.twist, 0.0f, 1.0f});
    }
    return arms;
}

float ArmAngle(const Arm& arm, float t) {
    const float fork =
        arm.fork == 0.0f ? 0.0f : arm.fork * kSplit * std::max(0.0f, t - 0.45f) / 0.55f;
    return arm.angle + arm.twist * t + fork;
}
float ArmHalf(const RimDesign& d, const Arm& arm, float t) {
    const float forkScale = arm.fork == 0.0f || t > 0.45f ? arm.scale : 1.0f;
    return (d.innerHalf + (d.outerHalf - d.innerHalf) * t) * forkScale;
}

// A flat piece of the face between x0 and x1: the outline given in the face plane.
void AddPiece(Mesh& rim, const std::vector<Vec2>& polar /* (r, angle) */, float radius, float x0,
              float x1) {
    std::vector<Vec2> outline;
    for (const Vec2& p : polar)
        outline.push_back({p.x * radius * std::sin(p.y), p.x * radius * std::cos(p.y)});
    Mesh piece = Extrude(outline, x0, x1);
    // Extrude works along z: turn (a, b, depth) into (depth, a, b).
    for (Vec3& p : piece.positions)
        p = Vec3(p.z, p.x, p.y);
    for (Vec3& n : piece.normals)
        n = Vec3(n.z, n.x, n.y);
    rim.Append(piece, engine::Mat4(1.0f));
}

}  // namespace

const std::vector<RimDesign>& RimDesigns() {
    static const std::vector<RimDesign> designs = {
        {"Steel",
         {0.55f, 0.56f, 0.58f, 1},
         {0.25f, 0.25f, 0.27f, 1},
         0,
         0,
         0,
         0,
         false,
         false,
         true},
        {"Chrome",
         {0.92f, 0.93f, 0.95f, 1},
         {0.35f, 0.36f, 0.40f, 1},
         10,
         0.022f,
         0.016f,
         0,
         false,
         false,
         false},
        {"Gloss black",
         {0.12f, 0.12f, 0.13f, 1},
         {0.02f, 0.02f, 0.02f, 1},
         6,
         0.05f,
         0.04f,
         0,
         false,
         false,
         false},
        {"Gold",
         {0.90f, 0.72f, 0.25f, 1},
         {0.40f, 0.30f, 0.08f, 1},
         5,
         0.045f,
         0.035f,
         0,
         true,
         false,
         false},
        {"Five spoke",
         {0.75f, 0.76f, 0.78f, 1},
         {0.10f, 0.10f, 0.11f, 1},
         5,
         0.07f,
         0.10f,
         0,
         false,
         false,
         false},
        {"Mesh",
         {0.70f, 0.70f, 0.72f, 1},
         {0.15f, 0.15f, 0.16f, 1},
         10,
         0.014f,
         0.012f,
         0.45f,
         false,
         true,
         false},
        {"Red line",
         {0.80f, 0.12f, 0.10f, 1},
         {0.08f, 0.08f, 0.09f, 1},
         8,
         0.03f,
         0.022f,
         0,
         false,
         false,
         false},
        {"Bronze",
         {0.60f, 0.42f, 0.22f, 1},
         {0.22f, 0.14f, 0.06f, 1},
         7,
         0.045f,
         0.03f,
         0.5f,
         false,
         false,
         false},
    };
    return designs;
}

bool RimCovers(const RimDesign& d, float r, float a) {
    if (r < kHub)
        return true;
    if (r >= kLipInner && r <= kRimEdge)
        return true;
    if (r > kRimEdge)
        return false;
    if (d.dish) {
        if (r < kHoleIn || r > kHoleOut)
            return true;
        for (int k = 0; k < kHoles; ++k)
            if (std::fabs(Wrap(a - kTau * (float(k) + 0.5f) / float(kHoles))) < kHoleHalf)
                return false;
        return true;
    }
    if (r < kArmInner || r > kArmOuter)
        return false;
    const float t = (r - kArmInner) / (kArmOuter - kArmInner);
    for (const Arm& arm : Arms(d))
        if (std::fabs(Wrap(a - ArmAngle(arm, t))) * r < ArmHalf(d, arm, t))
            return true;
    return false;
}

engine::Mesh TyreMesh(float radius) {
    const float w = kTyreWidth * 0.5f, bead = radius * kRimEdge;
    const float shoulder = std::min(0.045f, radius * 0.15f);
    // Outside on the left: up the inner wall, over the tread, down the outer wall.
    std::vector<Vec2> profile = {
        {-w + 0.012f, bead},
        {-w - 0.004f, Lerp01(bead, radius - shoulder, 0.5f)},
        {-w, radius - shoulder},
        {-w + shoulder * 0.35f, radius - shoulder * 0.25f},
        {-w + shoulder, radius},
        {-0.045f, radius},
        {-0.038f, radius - 0.008f},
        {-0.030f, radius},
        {0.030f, radius},
        {0.038f, radius - 0.008f},
        {0.045f, radius},
        {w - shoulder, radius},
        {w - shoulder * 0.35f, radius - shoulder * 0.25f},
        {w, radius - shoulder},
        {w + 0.004f, Lerp01(bead, radius - shoulder, 0.5f)},
        {w - 0.012f, bead},
    };
    const int segments = 60;
    Mesh m = Lathe(profile, segments, [segments](float r, float angle, int column) {
        // Tread blocks: every third step round the tyre is cut 7 mm deep on the crown and
        // the shoulders (the grooves already are).
        const bool crown = column >= 4 && column <= 11 && column != 6 && column != 9;
        const int step = int(std::lround(angle / (kTau / float(segments))));
        return crown && step % 3 == 0 ? r - 0.007f : r;
    });
    m.name = "Tyre";
    // Deeper rubber darker: the grooves and the bead.
    m.colors.assign(m.positions.size(), Color::White());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const float r = std::hypot(m.positions[i].y, m.positions[i].z);
        const float light = std::clamp(0.55f + 0.45f * (r - bead) / (radius - bead), 0.55f, 1.0f);
        m.colors[i] = {light, light, light, 1};
    }
    return m;
}

engine::Mesh RimMesh(const RimDesign& d, float radius) {
    Mesh rim;
    rim.name = "Rim";
    const float face = kTyreWidth * 0.5f - 0.018f;
    const float edge = radius * kRimEdge;
    // The barrel, seen through the face from outside: its inner surface faces the axle.
    rim.Append(
        Lathe({{face - 0.01f, edge - 0.004f}, {-kTyreWidth * 0.5f + 0.02f, edge - 0.004f}}, 32),
        engine::Mat4(1.0f));
    Tint(rim, {0.35f, 0.35f, 0.36f, 1});
    // The lip round the face.
    rim.Append(Lathe({{face - 0.02f, edge + 0.006f},
                      {face + 0.004f, edge + 0.006f},
                      {face + 0.008f, edge - 0.004f},
                      {face + 0.002f, radius * kLipInner},
                      {face - 0.012f, radius * kLipInner - 0.006f}},
                     48),
               engine::Mat4(1.0f));
    // The hub's cap.
    rim.Append(Lathe({{face - 0.02f, radius * kHub},
                      {face + 0.004f, radius * kHub * 0.95f},
                      {face + 0.012f, radius * kHub * 0.6f},
                      {face + 0.015f, 0.0f}},
                     24),
               engine::Mat4(1.0f));
    const float x0 = face - 0.028f, x1 = face - 0.004f;
    if (d.dish) {
        // A pressed disc: a solid middle, the band of holes bridged between them, the rim.
        auto ring = [&](float r0, float r1, float a0, float a1, int steps) {
            std::vector<Vec2> polar;
            for (int i = 0; i <= steps; ++i)
                polar.push_back({r0, a0 + (a1 - a0) * float(i) / float(steps)});
            for (int i = steps; i >= 0; --i)
                polar.push_back({r1, a0 + (a1 - a0) * float(i) / float(steps)});
            AddPiece(rim, polar, radius, x0, x1);
        };
        const int sectors = 16;
        for (int k = 0; k < sectors; ++k) {
            const float a0 = kTau * float(k) / float(sectors),
                        a1 = kTau * float(k + 1) / float(sectors);
            ring(kHub * 0.9f, kHoleIn, a0, a1, 2);
            ring(kHoleOut, kLipInner + 0.01f, a0, a1, 2);
        }
        for (int k = 0; k < kHoles; ++k) {
            const float mid = kTau * float(k) / float(kHoles);  // between two holes
            const float half = kTau * 0.5f / float(kHoles) - kHoleHalf;
            ring(kHoleIn - 0.005f, kHoleOut + 0.005f, mid - half, mid + half, 2);
        }
        // Small cooling notches are the holes; the disc is pressed in towards the hub.
        for (std::size_t i = 0; i < rim.positions.size(); ++i) {
            Vec3& p = rim.positions[i];
            const float r = std::hypot(p.y, p.z) / radius;
            if (r > kHub * 0.85f && r < kLipInner + 0.02f && p.x < face + 0.001f)
                p.x -= 0.012f * std::clamp((kLipInner - r) / (kLipInner - kHub), 0.0f, 1.0f);
        }
    } else {
        const int steps = 6;
        for (const Arm& arm : Arms(d)) {
            const float t0 = arm.fork == 0.0f ? 0.0f : 0.40f;
            std::vector<Vec2> polar;
            for (int side = 0; side < 2; ++side) {
                for (int i = 0; i <= steps; ++i) {
                    const float t = side == 0 ? t0 + (1.0f - t0) * float(i) / float(steps)
                                              : 1.0f - (1.0f - t0) * float(i) / float(steps);
                    const float r = kArmInner + (kArmOuter - kArmInner) * t;
                    const float half = ArmHalf(d, arm, t) / r;
                    polar.push_back({r + (t >= 0.999f ? 0.012f : 0.0f),
                                     ArmAngle(arm, t) + (side == 0 ? -half : half)});
                }
            }
            // The arms dish outwards towards the hub.
            AddPiece(rim, polar, radius, x0, x1);
        }
        for (std::size_t i = 0; i < rim.positions.size(); ++i) {
            Vec3& p = rim.positions[i];
            const float r = std::hypot(p.y, p.z) / radius;
            if (r > kArmInner * 0.9f && r < kArmOuter + 0.02f && std::fabs(p.x - x1) < 0.03f)
                p.x += 0.010f * std::clamp((kArmOuter - r) / (kArmOuter - kArmInner), 0.0f, 1.0f);
        }
    }
    // The picture maps straight onto the face.
    rim.uvs.resize(rim.positions.size());
    for (std::size_t i = 0; i < rim.positions.size(); ++i)
        rim.uvs[i] = {0.5f + rim.positions[i].z / (2.0f * radius),
                      0.5f - rim.positions[i].y / (2.0f * radius)};
    if (rim.colors.size() < rim.positions.size())
        rim.colors.resize(rim.positions.size(), Color::White());
    return rim;
}

engine::Mesh WheelMesh(const RimDesign& d, float radius) {
    Mesh wheel = TyreMesh(radius);
    // The picture's rubber, well outside the rim's edge.
    wheel.uvs.assign(wheel.positions.size(), Vec2(0.5f, 0.95f));
    const Mesh rim = RimMesh(d, radius);
    wheel.Append(rim, engine::Mat4(1.0f));
    Mesh inner = rim;
    Transform(inner, glm::scale(engine::Mat4(1.0f), Vec3(-1, 1, 1)));
    wheel.Append(inner, engine::Mat4(1.0f));
    wheel.name = "Wheel " + d.name;
    return wheel;
}

engine::TextureRef RimPicture(const RimDesign& d, int size) {
    auto t = std::make_shared<engine::Texture>(d.name, size, size);
    const Color tyre{0.06f, 0.06f, 0.07f, 1};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            const float dz = (u - 0.5f) * 2.0f, dy = -(v - 0.5f) * 2.0f;
            const float r = std::hypot(dz, dy);
            Color c = d.shadow;
            if (r > kRimEdge)
                c = tyre;
            else if (RimCovers(d, r, std::atan2(dy, dz)))
                c = d.metal;
            t->SetPixel(x, y, c);
        }
    }
    return t;
}

}  // namespace content::look
