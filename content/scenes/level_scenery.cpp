#include "content/scenes/level_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/data/obstacle_kinds.h"
#include "content/look/level_setting.h"
#include "content/look/palette.h"
#include "content/look/scenery_kit.h"
#include "content/look/surfaces.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/render/local_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky.h"
#include "game/level/headlights_on.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Mat4;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using look::Swatch;
using Kit = look::SceneryKit;

// Where the scenery lies, metres beyond the fence: the pavement band, then the ground the
// level builder lays (to kGroundEdge), then the outer ground to kOuterEdge.
constexpr float kBand = 3.5f;
constexpr float kGroundEdge = 12.0f;  // level_builder's ground margin
constexpr float kOuterEdge = 140.0f;
constexpr float kMarkY = 0.012f;  // painted lines above the ground, metres

// One side of the lot: its middle on the fence line, the way out of the lot, the way along
// it (the outward direction turned a quarter left) and its length.
struct Side {
    Vec2 middle, out, along;
    float length;
    Vec3 At(float t, float d, float y = 0.0f) const {  // t along from the middle, d out
        const Vec2 p = middle + along * t + out * d;
        return {p.x, y, p.y};
    }
    float Yaw() const {  // degrees that turn +Z to face into the lot
        return glm::degrees(std::atan2(-out.x, -out.y));
    }
};

std::vector<Side> SidesOf(const LevelData& level) {
    const Vec2 lo = level.lotMin, hi = level.lotMax, mid = (lo + hi) * 0.5f;
    return {{{mid.x, lo.y}, {0, -1}, {1, 0}, hi.x - lo.x},
            {{mid.x, hi.y}, {0, 1}, {-1, 0}, hi.x - lo.x},
            {{lo.x, mid.y}, {-1, 0}, {0, -1}, hi.y - lo.y},
            {{hi.x, mid.y}, {1, 0}, {0, 1}, hi.y - lo.y}};
}

// The meshes of one level's scenery and where its street lights stand.
struct Made {
    engine::MeshRef lit, glow, band, outer, water;
    look::Surface bandSurface = look::Surface::Paving, outerSurface = look::Surface::Grass;
    float waterY = -1.2f;
    std::vector<Vec3> lamps;  // heads of lit street lights, level frame
};

// --- the pieces of scenery

void Tree(Kit& k, const Vec3& at, float scale, bool autumn = false) {
    const float trunk = 1.4f * scale;
    k.Cylinder(at, 0.14f * scale, trunk + 0.6f * scale, 6, Swatch::Trunk);
    if (k.Random() < 0.3f) {  // a conifer
        const Swatch leaf = k.Random() < 0.5f ? Swatch::LeafDark : Swatch::Leaf;
        k.Cone(at + Vec3(0, trunk * 0.6f, 0), 1.3f * scale, 0.0f, 2.4f * scale, 7, leaf);
        k.Cone(at + Vec3(0, trunk * 0.6f + 1.3f * scale, 0), 0.95f * scale, 0.0f, 2.0f * scale, 7,
               leaf);
        return;
    }
    const Swatch leaves[] = {Swatch::LeafDark, Swatch::Leaf, Swatch::LeafLight};
    const Swatch leaf = autumn && k.Random() < 0.5f ? Swatch::LeafAutumn : k.Pick(leaves);
    const float r = k.Range(1.2f, 1.6f) * scale;
    k.Ball(at + Vec3(0, trunk + r * 0.8f, 0), Vec3(r, r * 0.9f, r), leaf);
    k.Ball(at + Vec3(r * 0.45f, trunk + r * 1.35f, r * 0.2f), Vec3(r * 0.7f), leaf);
}

void Bush(Kit& k, const Vec3& at, float scale) {
    const Swatch leaves[] = {Swatch::Hedge, Swatch::Leaf, Swatch::LeafDark};
    const Swatch leaf = k.Pick(leaves);
    k.Ball(at + Vec3(0, 0.35f * scale, 0), Vec3(0.7f, 0.5f, 0.7f) * scale, leaf);
    k.Ball(at + Vec3(0.5f, 0.3f, 0.2f) * scale, Vec3(0.5f, 0.4f, 0.5f) * scale, leaf);
}

// A street light: a pole, an arm over the road side and a lamp head (glowing when lit).
// Returns the head's position.
Vec3 LampPost(Kit& k, const Vec3& at, float yaw, bool lit, float height = 6.0f) {
    k.Cylinder(at, 0.18f, 0.4f, 8, Swatch::SteelDark);
    k.Cylinder(at, 0.09f, height, 8, Swatch::SteelDark);
    const float a = glm::radians(yaw);
    const Vec3 dir(std::sin(a), 0, std::cos(a));
    k.Box(at + dir * 0.55f + Vec3(0, height - 0.1f, 0), {0.08f, 0.08f, 1.2f}, yaw,
          Swatch::SteelDark);
    const Vec3 head = at + dir * 1.1f + Vec3(0, height - 0.25f, 0);
    k.Box(head, {0.36f, 0.18f, 0.6f}, yaw, Swatch::SteelDark);
    k.Box(head - Vec3(0, 0.04f, 0), {0.28f, 0.05f, 0.5f}, yaw,
          lit ? Swatch::LampGlow : Swatch::OffWhite, lit);
    return head - Vec3(0, 0.1f, 0);
}

// A building of `floors` on a `w` (along) × `d` (deep) plot, its front at `front` facing
// the unit direction `n` (towards the lot). Windows on the front and the two ends.
void Building(Kit& k, const Vec3& front, const Vec3& n, float w, float d, int floors, Swatch wall,
              bool night) {
    const float floorHeight = 3.2f, h = floorHeight * float(floors) + 0.6f;
    const float yaw = glm::degrees(std::atan2(n.x, n.z));
    const Vec3 centre = front - n * (d * 0.5f);
    k.Box(centre, {w, h, d}, yaw, wall);
    k.Box(centre + Vec3(0, h, 0), {w + 0.3f, 0.35f, d + 0.3f}, yaw, Swatch::RoofGrey);
    if (k.Random() < 0.6f)  // a plant room on the roof
        k.Box(centre + Vec3(0, h + 0.35f, 0) - n * (d * 0.15f), {w * 0.3f, 1.6f, d * 0.3f}, yaw,
              Swatch::MidGrey);
    const Vec3 right = glm::cross(Vec3(0, 1, 0), n);
    const Swatch glass = Swatch::Glass;
    auto windows = [&](const Vec3& faceCentre, const Vec3& faceN, const Vec3& faceRight,
                       float faceWidth, bool shopFront) {
        const int columns = std::max(1, int(faceWidth / 3.0f));
        const float step = faceWidth / float(columns);
        for (int f = shopFront ? 1 : 0; f < floors; ++f)
            for (int c = 0; c < columns; ++c) {
                const Vec3 p = faceCentre +
                               faceRight * (-faceWidth * 0.5f + step * (float(c) + 0.5f)) +
                               Vec3(0, floorHeight * float(f) + 1.7f, 0) + faceN * 0.03f;
                const bool on = night && k.Random() < 0.45f;
                k.Panel(p, faceN, std::min(1.5f, step * 0.6f), 1.5f,
                        on ? (k.Random() < 0.5f ? Swatch::WindowLit : Swatch::WindowWarm) : glass,
                        on);
            }
        if (shopFront) {  // a glazed shop front under an awning
            const Swatch awnings[] = {Swatch::SignRed, Swatch::SignBlue, Swatch::SignGreen,
                                      Swatch::Teal};
            k.Panel(faceCentre + Vec3(0, 1.4f, 0) + faceN * 0.03f, faceN, faceWidth * 0.8f, 2.2f,
                    night ? Swatch::WindowWarm : glass, night);
            k.Box(faceCentre + faceN * 0.6f + Vec3(0, 2.8f, 0), {faceWidth * 0.85f, 0.25f, 1.2f},
                  glm::degrees(std::atan2(faceN.x, faceN.z)), k.Pick(awnings));
        }
    };
    windows(front, n, right, w, floors > 1 && k.Random() < 0.6f);
    windows(centre + right * (w * 0.5f), right, -n, d, false);
    windows(centre - right * (w * 0.5f), -right, n, d, false);
}

// A row of buildings along `side`, `from` metres out, filling its length and a little more.
void Street(Kit& k, const Side& side, float from, bool night) {
    const Swatch walls[] = {Swatch::BrickRed, Swatch::BrickBrown, Swatch::Cream,
                            Swatch::Sand,     Swatch::Terracotta, Swatch::SlateBlue,
                            Swatch::OffWhite, Swatch::LightGrey};
    const Vec3 n(-side.out.x, 0, -side.out.y);
    float t = -side.length * 0.5f - 14.0f;
    while (t < side.length * 0.5f + 14.0f) {
        const float w = k.Range(9.0f, 16.0f);
        const float d = k.Range(9.0f, 14.0f);
        const int floors = 1 + int(k.Random() * 5.0f);
        Building(k, side.At(t + w * 0.5f, from), n, w - 0.4f, d, floors, k.Pick(walls), night);
        t += w + k.Range(0.0f, 3.0f);
    }
}

// Kerb stones and trees on the pavement band of `side`.
void Pavement(Kit& k, const Side& side, bool trees, bool lamps, bool lit,
              std::vector<Vec3>& heads) {
    const float half = side.length * 0.5f + kBand;
    for (float t = -half + 4.0f; t < half - 2.0f; t += 9.0f) {
        if (trees)
            Tree(k, side.At(t, kBand * 0.55f), k.Range(0.85f, 1.1f));
        if (lamps) {
            const Vec3 head = LampPost(k, side.At(t + 4.5f, 1.6f), side.Yaw(), lit);
            if (lit)
                heads.push_back(head);
        }
    }
}

// A dashed centre line on the road `out` metres beyond `side`.
void RoadMarks(Kit& k, const Side& side, float out, Swatch paint) {
    const float half = side.length * 0.5f + kGroundEdge;
    for (float t = -half; t < half; t += 4.0f)
        k.Flat(side.At(t, out, kMarkY), 0.14f, 2.0f, side.Yaw() + 90.0f, paint);
}

// --- the settings

void City(Kit& k, const LevelData& level, Made& made, bool night) {
    for (const Side& side : SidesOf(level)) {
        Pavement(k, side, true, night || side.out.x != 0.0f, night, made.lamps);
        RoadMarks(k, side, kBand + 4.25f, Swatch::LinePaint);
        Street(k, side, kGroundEdge + 1.0f, night);
    }
    made.bandSurface = look::Surface::Paving;
    made.outerSurface = look::Surface::Paving;
}

void Supermarket(Kit& k, const LevelData& level, Made& made) {
    const std::vector<Side> sides = SidesOf(level);
    // The store across the far end, its front facing the lot.
    const Side& far = sides[1];
    const float width = std::max(far.length + 20.0f, 46.0f);
    const Vec3 n(0, 0, -1);
    const Vec3 front = far.At(0, kGroundEdge + 2.0f);
    k.Box(front - n * 12.0f, {width, 7.5f, 24.0f}, 0, Swatch::Cream);
    k.Box(front - n * 12.0f + Vec3(0, 7.5f, 0), {width + 0.4f, 0.4f, 24.4f}, 0, Swatch::RoofGrey);
    k.Box(front + Vec3(0, 5.2f, -0.3f), {width * 0.6f, 1.6f, 0.6f}, 0, Swatch::SignRed);
    k.Panel(front + Vec3(0, 5.2f, 0.03f), -n, width * 0.5f, 0.5f, Swatch::White, false);
    k.Panel(front + Vec3(0, 1.6f, 0.03f), -n, width * 0.7f, 3.0f, Swatch::Glass, false);
    k.Box(front + Vec3(0, 3.4f, 1.5f), {width * 0.75f, 0.3f, 3.0f}, 0, Swatch::SignBlue);
    for (float x = -width * 0.35f; x <= width * 0.35f + 0.01f; x += width * 0.175f)
        k.Cylinder(front + Vec3(x, 0, 2.8f), 0.12f, 3.4f, 8, Swatch::Steel);
    // Trolley shelters on the side pavements, each with a row of trolleys.
    for (int s = 2; s < 4; ++s) {
        const Side& side = sides[std::size_t(s)];
        for (float t : {-side.length * 0.25f, side.length * 0.25f}) {
            const Vec3 at = side.At(t, kBand + 2.5f);
            const float yaw = side.Yaw() + 90.0f;
            for (int post = -1; post <= 1; post += 2)
                for (int end = -1; end <= 1; end += 2) {
                    const float a = glm::radians(yaw);
                    const Vec3 along(std::sin(a), 0, std::cos(a)), across(along.z, 0, -along.x);
                    k.Box(at + along * (2.6f * float(post)) + across * (0.9f * float(end)),
                          {0.08f, 2.2f, 0.08f}, yaw, Swatch::SteelDark);
                }
            k.Box(at + Vec3(0, 2.2f, 0), {2.2f, 0.08f, 5.6f}, yaw, Swatch::SignBlue);
            for (int i = 0; i < 6; ++i) {
                const float a = glm::radians(yaw);
                const Vec3 along(std::sin(a), 0, std::cos(a));
                const Vec3 p = at + along * (-2.0f + 0.7f * float(i));
                k.Box(p + Vec3(0, 0.35f, 0), {0.55f, 0.55f, 0.85f}, yaw, Swatch::Steel);
                k.Box(p + Vec3(0, 0.9f, -0.1f), {0.5f, 0.05f, 0.05f}, yaw + 90.0f, Swatch::SignRed);
                k.Box(p, {0.5f, 0.35f, 0.7f}, yaw, Swatch::Charcoal);
            }
        }
        Pavement(k, side, false, true, false, made.lamps);
    }
    // Planted islands beyond the other sides, and rows of trees.
    for (int s : {0, 2, 3}) {
        const Side& side = sides[std::size_t(s)];
        const float half = side.length * 0.5f + kGroundEdge;
        for (float t = -half; t < half; t += 5.0f)
            Bush(k, side.At(t + k.Range(-1, 1), kGroundEdge + 2.0f), k.Range(0.8f, 1.3f));
        for (float t = -half + 3.0f; t < half; t += 10.0f)
            Tree(k, side.At(t, kGroundEdge + 6.0f + k.Range(0, 4)), k.Range(1.0f, 1.4f), true);
        // Bays on the lot beyond the fence.
        for (float t = -side.length * 0.5f; t < side.length * 0.5f; t += 2.6f)
            k.Flat(side.At(t, kBand + 3.0f, kMarkY), 0.12f, 5.0f, side.Yaw(), Swatch::White);
    }
    made.bandSurface = look::Surface::Paving;
    made.outerSurface = look::Surface::Grass;
}

void Deck(Kit& k, const LevelData& level, Made& made) {
    const std::vector<Side> sides = SidesOf(level);
    for (const Side& side : sides) {
        const float half = side.length * 0.5f + kGroundEdge;
        // Pillars in a grid beyond the fence, and the parapet round the deck's edge.
        for (float t = -half + 2.0f; t < half; t += 8.0f) {
            k.Box(side.At(t, 4.0f), {0.7f, 3.2f, 0.7f}, side.Yaw(), Swatch::Concrete);
            k.Box(side.At(t, 4.0f, 0.0f), {0.74f, 0.5f, 0.74f}, side.Yaw(), Swatch::SignYellow);
            k.Box(side.At(t, 9.0f), {0.7f, 3.2f, 0.7f}, side.Yaw(), Swatch::Concrete);
        }
        k.Box(side.At(0, kGroundEdge - 0.3f), {half * 2.0f + 0.6f, 1.1f, 0.6f}, side.Yaw(),
              Swatch::ConcreteDark);
        k.Box(side.At(0, kGroundEdge - 0.3f, 1.1f), {half * 2.0f + 0.6f, 0.12f, 0.7f}, side.Yaw(),
              Swatch::SignYellow);
        // Bays painted between the pillars.
        for (float t = -half + 2.0f; t < half - 2.0f; t += 2.6f)
            k.Flat(side.At(t, 6.5f, kMarkY), 0.12f, 4.6f, side.Yaw(), Swatch::LineYellow);
        // The city's towers rising from the streets far below.
        float t = -half - 20.0f;
        while (t < half + 20.0f) {
            const float w = k.Range(10.0f, 18.0f);
            const Swatch walls[] = {Swatch::SlateBlue, Swatch::LightGrey, Swatch::Cream,
                                    Swatch::Glass, Swatch::Concrete};
            const Vec3 n(-side.out.x, 0, -side.out.y);
            Building(k, side.At(t + w * 0.5f, kGroundEdge + k.Range(14.0f, 40.0f), -24.0f), n,
                     w - 1.0f, k.Range(12.0f, 18.0f), 8 + int(k.Random() * 8.0f), k.Pick(walls),
                     false);
            t += w + k.Range(2.0f, 8.0f);
        }
    }
    // A stair tower at one corner.
    const Vec3 corner = sides[0].At(-sides[0].length * 0.5f - 6.0f, 6.0f);
    k.Box(corner, {4.0f, 4.5f, 4.0f}, 0, Swatch::ConcreteDark);
    k.Box(corner + Vec3(0, 4.5f, 0), {4.3f, 0.3f, 4.3f}, 0, Swatch::SignYellow);
    k.Panel(corner + Vec3(0, 1.1f, 2.03f), {0, 0, 1}, 1.2f, 2.2f, Swatch::SignGreen, false);
    made.bandSurface = look::Surface::Concrete;
    made.outerSurface = look::Surface::Paving;
}

void Container(Kit& k, const Vec3& at, float yaw, float length) {
    const Swatch colours[] = {Swatch::ContainerRed,    Swatch::ContainerBlue,
                              Swatch::ContainerGreen,  Swatch::ContainerOrange,
                              Swatch::ContainerYellow, Swatch::ContainerTeal,
                              Swatch::ContainerGrey};
    const Swatch c = k.Pick(colours);
    k.Box(at, {2.44f, 2.59f, length}, yaw, c);
    const float a = glm::radians(yaw);
    const Vec3 along(std::sin(a), 0, std::cos(a));
    for (int end = -1; end <= 1; end += 2)
        k.Box(at + along * (float(end) * (length * 0.5f - 0.05f)), {2.5f, 2.62f, 0.12f}, yaw,
              Swatch::SteelDark);
}

void Harbour(Kit& k, const LevelData& level, Made& made) {
    const std::vector<Side> sides = SidesOf(level);
    // The water beyond the east side, the quay's edge along it, bollards and a ship.
    const Side& quay = sides[3];
    const float edge = kGroundEdge + 6.0f;
    for (float t = -quay.length * 0.5f - 10.0f; t < quay.length * 0.5f + 10.0f; t += 7.0f) {
        k.Cylinder(quay.At(t, edge - 0.8f), 0.25f, 0.6f, 8, Swatch::Charcoal);
        k.Cylinder(quay.At(t, edge - 0.8f, 0.6f), 0.32f, 0.1f, 8, Swatch::Charcoal);
    }
    const Vec3 ship = quay.At(k.Range(-8, 8), edge + 14.0f, -1.2f);
    k.Box(ship + Vec3(0, -1.0f, 0), {9.0f, 5.0f, 60.0f}, 0, Swatch::HullNavy);
    k.Box(ship + Vec3(0, -1.0f, 0), {9.1f, 1.2f, 60.1f}, 0, Swatch::HullRed);
    k.Box(ship + Vec3(0, 4.0f, -22.0f), {8.0f, 6.0f, 8.0f}, 0, Swatch::White);
    k.Box(ship + Vec3(0, 10.0f, -22.0f), {3.0f, 2.0f, 3.0f}, 0, Swatch::SignRed);
    for (int i = 0; i < 8; ++i)
        Container(k, ship + Vec3(k.Random() < 0.5f ? -1.3f : 1.3f, 4.0f, -12.0f + 4.5f * float(i)),
                  90.0f, 6.06f);
    // A gantry crane over the quay's edge.
    const Vec3 crane = quay.At(k.Range(-6, 6), edge - 4.0f);
    for (int leg = -1; leg <= 1; leg += 2)
        for (int side = -1; side <= 1; side += 2)
            k.Box(crane + Vec3(float(side) * 5.0f, 0, float(leg) * 4.0f), {0.8f, 22.0f, 0.8f}, 0,
                  Swatch::CraneYellow);
    k.Box(crane + Vec3(10.0f, 22.0f, 0), {32.0f, 1.6f, 9.6f}, 0, Swatch::CraneYellow);
    k.Box(crane + Vec3(-2.0f, 17.0f, 0), {2.6f, 2.4f, 2.6f}, 0, Swatch::White);
    // Stacks of containers on the other sides.
    for (int s = 0; s < 3; ++s) {
        const Side& side = sides[std::size_t(s)];
        const float half = side.length * 0.5f + kGroundEdge;
        for (float t = -half; t < half; t += 6.6f) {
            const int high = 1 + int(k.Random() * 3.0f);
            for (int row = 0; row < 2; ++row)
                for (int h = 0; h < high - row; ++h)
                    Container(k, side.At(t, kBand + 1.8f + 2.6f * float(row), 2.59f * float(h)),
                              side.Yaw() + 90.0f, 6.06f);
        }
        // Light masts over the stacks.
        for (float t = -half + 6.0f; t < half; t += 24.0f)
            LampPost(k, side.At(t, kGroundEdge + 2.0f), side.Yaw(), false, 14.0f);
    }
    made.bandSurface = look::Surface::Concrete;
    made.outerSurface = look::Surface::Concrete;
    made.waterY = -1.2f;
}

// Bays painted in the lot: rows along its long sides (where the lot is wide enough) and
// round every parked car; none over the finish's bay or the start.
void Markings(Kit& k, const LevelData& level, Swatch paint) {
    const Vec2 lo = level.lotMin, hi = level.lotMax;
    const float c = std::cos(glm::radians(level.finishYaw)),
                s = std::sin(glm::radians(level.finishYaw));
    const Vec2 bay = Vec2(level.finishPosition.x, level.finishPosition.z) +
                     Vec2(c * level.finishBayOffset.x + s * level.finishBayOffset.y,
                          -s * level.finishBayOffset.x + c * level.finishBayOffset.y);
    const float bayReach = 0.5f * glm::length(level.finishBay) + 1.0f;
    auto clear = [&](const Vec2& p, float r) {
        return glm::length(p - bay) > bayReach + r && glm::length(p) > 4.0f + r;
    };
    if (hi.x - lo.x >= 16.0f) {
        constexpr float kDepth = 5.0f, kWidth = 2.6f;
        for (int sideOfLot = 0; sideOfLot < 2; ++sideOfLot) {
            const float x = sideOfLot == 0 ? lo.x + kDepth * 0.5f : hi.x - kDepth * 0.5f;
            for (float z = lo.y + 1.0f; z + kWidth <= hi.y - 1.0f; z += kWidth) {
                const Vec2 middle(x, z + kWidth * 0.5f);
                if (!clear(middle, 2.8f))
                    continue;
                k.Flat({x, kMarkY, z}, kDepth, 0.12f, 0, paint);
                k.Flat({x, kMarkY, z + kWidth}, kDepth, 0.12f, 0, paint);
            }
        }
    }
    for (const ObstacleData& o : level.obstacles) {
        if (o.kind->paint != ObstaclePaint::Car)  // parked cars stand in bays
            continue;
        const float a = glm::radians(o.yaw);
        const Vec3 across(std::cos(a), 0, -std::sin(a));
        const float half = o.size.x * 0.5f + 0.45f;
        for (int side = -1; side <= 1; side += 2)
            k.Flat(o.position + across * (half * float(side)) + Vec3(0, kMarkY, 0), 0.12f,
                   o.size.z + 0.8f, o.yaw, paint);
    }
}

// The ground round the lot beyond the level's own ground: a ring of quads from the ground's
// edge out to `to`, at `y`. `inner` gives the edge's distance beyond the fence.
Mesh Ring(const LevelData& level, float inner, float to, float y, look::Surface surface) {
    const Vec2 lo = level.lotMin - Vec2(inner), hi = level.lotMax + Vec2(inner);
    const Vec2 LO = level.lotMin - Vec2(to), HI = level.lotMax + Vec2(to);
    const float tile = look::SurfaceTile(surface);
    Mesh m;
    auto piece = [&](Vec2 a, Vec2 b) {
        const Vec2 size = b - a, centre = (a + b) * 0.5f;
        if (size.x <= 0.0f || size.y <= 0.0f)
            return;
        m.Append(look::TiledQuad(size.x, size.y, tile, centre),
                 glm::translate(Mat4(1.0f), Vec3(centre.x, y, centre.y)));
    };
    piece({LO.x, LO.y}, {HI.x, lo.y});
    piece({LO.x, hi.y}, {HI.x, HI.y});
    piece({LO.x, lo.y}, {lo.x, hi.y});
    piece({hi.x, lo.y}, {HI.x, hi.y});
    return m;
}

engine::MeshRef Shared(Mesh m, const char* name) {
    m.name = name;
    return m.positions.empty() ? nullptr : std::make_shared<const Mesh>(std::move(m));
}

Made MakeScenery(const LevelData& level, int index) {
    Made made;
    Kit k(uint32_t(index) * 7919u + uint32_t(level.setting) * 104729u + 1u);
    const look::SettingLook& look = look::LookOf(level.setting);
    switch (level.setting) {
        case LevelSetting::City:
            City(k, level, made, false);
            break;
        case LevelSetting::Night:
            City(k, level, made, true);
            break;
        case LevelSetting::Supermarket:
            Supermarket(k, level, made);
            break;
        case LevelSetting::Deck:
            Deck(k, level, made);
            break;
        case LevelSetting::Harbour:
            Harbour(k, level, made);
            break;
    }
    Markings(k, level, look.lines);
    made.lit = Shared(std::move(k.lit), "Scenery");
    made.glow = Shared(std::move(k.glow), "SceneryGlow");
    // The pavement band along the fence, on the level's ground; the outer ground beyond.
    const Vec2 lo = level.lotMin, hi = level.lotMax;
    Mesh band;
    const float tile = look::SurfaceTile(made.bandSurface);
    auto strip = [&](Vec2 a, Vec2 b) {
        const Vec2 size = b - a, centre = (a + b) * 0.5f;
        band.Append(look::TiledQuad(size.x, size.y, tile, centre),
                    glm::translate(Mat4(1.0f), Vec3(centre.x, 0.006f, centre.y)));
    };
    const float t = 0.3f;  // the fence's thickness: the band starts at its outer face
    strip({lo.x - t - kBand, lo.y - t - kBand}, {hi.x + t + kBand, lo.y - t});
    strip({lo.x - t - kBand, hi.y + t}, {hi.x + t + kBand, hi.y + t + kBand});
    strip({lo.x - t - kBand, lo.y - t}, {lo.x - t, hi.y + t});
    strip({hi.x + t, lo.y - t}, {hi.x + t + kBand, hi.y + t});
    // Where the band and the ground beyond are one surface, they are one mesh (one draw).
    const bool oneSurface = made.bandSurface == made.outerSurface;
    if (level.setting != LevelSetting::Deck && !oneSurface)
        made.band = Shared(std::move(band), "SceneryBand");
    if (level.setting == LevelSetting::Deck) {
        // The streets far below the deck.
        const Vec2 size = hi - lo + Vec2(2.0f * kOuterEdge), centre = (lo + hi) * 0.5f;
        Mesh below;
        below.Append(look::TiledQuad(size.x, size.y, look::SurfaceTile(made.outerSurface), centre),
                     glm::translate(Mat4(1.0f), Vec3(centre.x, -24.0f, centre.y)));
        made.outer = Shared(std::move(below), "Outer");
    } else if (level.setting == LevelSetting::Harbour) {
        // The quay on three sides, water beyond the fourth.
        Mesh quay = Ring(level, kGroundEdge, kOuterEdge, -0.004f, made.outerSurface);
        if (oneSurface)
            quay.Append(band, Mat4(1.0f));
        made.outer = Shared(std::move(quay), "Outer");
        const float edge = hi.x + kGroundEdge + 6.0f;
        Mesh water = look::TiledQuad(kOuterEdge * 2.0f, kOuterEdge * 3.0f,
                                     look::SurfaceTile(look::Surface::Water));
        Mesh both;
        both.Append(water, glm::translate(Mat4(1.0f), Vec3(edge + kOuterEdge, made.waterY,
                                                           (lo.y + hi.y) * 0.5f)));
        made.water = Shared(std::move(both), "Water");
    } else {
        Mesh outer = Ring(level, kGroundEdge, kOuterEdge, -0.004f, made.outerSurface);
        if (oneSurface)
            outer.Append(band, Mat4(1.0f));
        made.outer = Shared(std::move(outer), "Outer");
    }
    return made;
}

// The engine's scenery of each level, made once: by file, index and the check of its text,
// so an own level saved again under its name, or a draft test-driven after an edit, gets
// scenery laid out for its new lot.
struct Sceneries {
    std::map<std::tuple<std::string, int, uint64_t>, Made> made;
};

const Made& SceneryOf(engine::Engine& engine, const LevelData& level, int index) {
    auto& made = engine.Service<Sceneries>().made;
    const auto key = std::make_tuple(level.file, index, level.check);
    auto it = made.find(key);
    if (it == made.end())
        it = made.emplace(key, MakeScenery(level, index)).first;
    return it->second;
}

GameObject& Drawn(GameObject& root, const char* name, const engine::MeshRef& mesh,
                  const engine::MaterialRef& material, bool shadows, bool glowing = false) {
    GameObject& obj = root.scene().CreateObject(name, &root.transform());
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material = material;
    r.castShadows = shadows;
    r.emissive = glowing;
    return obj;
}

}  // namespace

void PrebuildLevelScenery(engine::Engine& engine, const LevelData& level, int index) {
    SceneryOf(engine, level, index);
}

void BuildLevelScenery(GameObject& root, const LevelData& level, int index) {
    const look::SettingLook& look = look::LookOf(level.setting);
    engine::Engine& engine = root.engine();
    const Made& made = SceneryOf(engine, level, index);

    GameObject& scenery = root.scene().CreateObject("Scenery", &root.transform());
    if (made.lit)
        Drawn(scenery, "SceneryParts", made.lit, look::PaletteMaterial(engine), true);
    if (made.glow)
        Drawn(scenery, "SceneryLamps", made.glow, look::PaletteMaterial(engine), false, true);
    if (made.band)
        Drawn(scenery, "SceneryBand", made.band, look::SurfaceMaterial(engine, made.bandSurface),
              false);
    if (made.outer)
        Drawn(scenery, "SceneryGround", made.outer,
              look::SurfaceMaterial(engine, made.outerSurface), false);
    if (made.water)
        Drawn(scenery, "SceneryWater", made.water,
              look::SurfaceMaterial(engine, look::Surface::Water), false);

    // The sky and the sun.
    GameObject& sky = root.scene().CreateObject("Sky", &root.transform());
    auto& s = sky.AddComponent<engine::Sky>();
    s.zenith = look.zenith;
    s.horizon = look.horizon;
    s.ground = look.ground;
    s.haze = look.haze;
    s.hazeHeight = look.hazeHeight;
    s.sunDisc = look.disc;
    s.sunDiscDegrees = look.discDegrees;
    s.sunGlow = look.glow;
    s.fogStart = look.fogStart;
    s.fogEnd = look.fogEnd;
    s.exposure = look.exposure;
    s.ambientStrength = look.ambientStrength;
    // The sun object's +Z is the way its light travels.
    const Vec3 d = look.sunDirection;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
    sky.transform().SetLocalEulerAngles({pitch, yaw, 0});
    auto& sun = sky.AddComponent<engine::Light>();
    sun.color = look.sunColor;
    sun.intensity = look.sunIntensity;
    sun.ambientColor = look.ambient;

    if (look.night) {
        // Street lights shining down on the lot, and the car's headlights on.
        int i = 0;
        for (const Vec3& head : made.lamps) {
            GameObject& lamp = root.scene().CreateObject("StreetLight" + std::to_string(i++),
                                                         &scenery.transform());
            lamp.transform().SetLocalPosition(head);
            auto& light = lamp.AddComponent<engine::LocalLight>();
            light.shape = engine::LocalLight::Shape::Spot;
            light.direction = {0, -1, 0};
            light.spotDegrees = 62.0f;
            light.spotSoftness = 0.55f;
            light.range = 18.0f;
            light.intensity = 220.0f;
            light.color = {1.0f, 0.84f, 0.58f, 1};
        }
        root.AddComponent<game::HeadlightsOn>();
    }
}

}  // namespace content
