/*
 * Chooses where a camera should stand to show the car, and the way it glides there. ChooseWinShot
 * tries a fixed grid of spots round the car, scores each with physics queries and box tests, and
 * returns the first that meets the current round's demands, easing them round by round. If none
 * does, it tries a spot above the roof, then falls back on the best partial view. Spots, bounds
 * and the glide are in the car's frame and are turned into world points just for the physics
 * queries.
 */
#include "game/camera/win_shot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kDegrees = 180.0f / 3.14159265f;
// Round the car, degrees from its front towards its right.
constexpr float kAzimuths[] = {50.0f, 90.0f, 130.0f, -50.0f, 0.0f, 180.0f, -90.0f, -130.0f};
constexpr float kHeights[] = {1.8f, 3.2f};                // above the car's root, metres
constexpr float kDistanceScales[] = {1.0f, 0.8f, 0.62f};  // of the distance that fits the car
constexpr float kMinDistance = 3.2f;                      // metres from the car's centre
constexpr int kGlideSamples = 12;

// Pitch is positive looking down and yaw runs from +Z towards +X, in degrees: from (0, 2, 0) to
// (0, 0, 2) gives pitch 45 and yaw 0.
Vec3 LookEuler(const Vec3& from, const Vec3& at) {
    const Vec3 d = at - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {std::atan2(-d.y, flat) * kDegrees, std::atan2(d.x, d.z) * kDegrees, 0.0f};
}

// score returns early when the lens is not clear, leaving the rest at these defaults, driverClear
// true among them, so lensClear has to be tested along with the others.
struct Score {
    bool lensClear = false;
    bool roomy = false;       // nothing near the lens either
    int seen = 0;             // lines of sight clear of colliders
    bool driverClear = true;  // no line of sight through the driver's walk
    bool glide = false;
};

}  // namespace

// Cuts the segment's range 0 to 1 down to the part inside the box on each axis; an empty range is
// a miss. Running from x 0 to 10 against a box from 4 to 6 leaves 0.4 to 0.6. Touching a face
// counts as a hit, and a box with min above max counts as empty.
bool SegmentHitsBox(const Vec3& a, const Vec3& b, const Vec3& min, const Vec3& max) {
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return false;
    float t0 = 0.0f, t1 = 1.0f;
    const Vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to this pair of faces cannot be divided by d; it is either between
        // them all along or misses the box.
        if (std::abs(d[axis]) < 1e-9f) {
            if (a[axis] < min[axis] || a[axis] > max[axis])
                return false;
            continue;
        }
        float near = (min[axis] - a[axis]) / d[axis];
        float far = (max[axis] - a[axis]) / d[axis];
        if (near > far)
            std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1)
            return false;
    }
    return true;
}

void CarSightPoints(const Vec3& min, const Vec3& max, Vec3 (&out)[9]) {
    const Vec3 centre = (min + max) * 0.5f;
    // The corners are drawn in by a tenth towards the centre, so the sight lines end inside the
    // box rather than on its very edges.
    const Vec3 half = (max - min) * 0.5f * 0.9f;
    out[0] = centre;
    for (int corner = 0; corner < 8; ++corner)
        out[corner + 1] =
            centre + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                          corner & 4 ? half.z : -half.z);
}

WinShot ChooseWinShot(const WinShotQuery& q) {
    WinShot best;
    best.position = {-5.5f, 1.0f, 0.0f};  // nothing to go by: the plain side view
    best.euler = {15.0f, 90.0f, 0.0f};
    if (!q.physics || !q.vehicle)
        return best;
    engine::PhysicsWorld& physics = *q.physics;
    const engine::Transform& car = *q.vehicle;
    // The car's own layers are left out, since the sight lines end inside the car and its
    // colliders would block them.
    const uint32_t cover = engine::PhysicsWorld::kAllLayers & ~q.carLayers;
    Vec3 sight[9];
    CarSightPoints(q.boundsMin, q.boundsMax, sight);
    const Vec3 centre = sight[0];
    const Vec3 look(centre.x, q.boundsMin.y + (q.boundsMax.y - q.boundsMin.y) * 0.45f, centre.z);

    // The distance at which the car's box fits the narrower angle of the view.
    const float halfV = 0.5f * q.verticalFov / kDegrees;
    // The horizontal half angle follows from the vertical one and the aspect. At 60 degrees and
    // 16:9 the halves are 30 and about 45.7, so the vertical one decides; a radius of 2.5 m then
    // gives 2.5 / 0.5 * 1.08 = 5.4 m.
    const float halfH = std::atan(std::tan(halfV) * std::max(q.aspect, 0.05f));
    const float radius = glm::length(q.boundsMax - q.boundsMin) * 0.5f;
    const float fit = std::max(radius / std::sin(std::min(halfV, halfH)) * 1.08f, kMinDistance);

    // Half way round the car from the glide's start to `spot`, at the larger distance.
    auto Via = [&](const Vec3& spot) {
        // Adding the two offsets gives a direction between them. From (5, 0) to (0, 5) in x and z
        // the sum is (5, 5), which is set to length 5: about (3.5, 3.5), so the glide does not cut
        // across the car.
        const Vec3 a = q.from - look, b = spot - look;
        Vec3 mid(a.x + b.x, 0.0f, a.z + b.z);
        const float ra = std::hypot(a.x, a.z), rb = std::hypot(b.x, b.z);
        if (glm::length(mid) < 1e-3f)
            mid = Vec3(a.z, 0.0f, -a.x);  // straight across: go round by the side
        mid = glm::normalize(mid) * std::max(ra, rb);
        return look + Vec3(mid.x, 0.5f * (a.y + b.y), mid.z);
    };
    auto score = [&](const Vec3& spot) {
        Score s;
        const Vec3 world = car.TransformPoint(spot);
        s.lensClear = !physics.CheckSphere(world, kWinLensRadius);
        if (!s.lensClear)
            return s;
        s.roomy = !physics.CheckSphere(world, kWinRoom);
        for (const Vec3& p : sight) {
            const Vec3 target = car.TransformPoint(p);
            const Vec3 ray = target - world;
            const float length = glm::length(ray);
            // The ray stops 2 cm short of its point, so a surface right at the point does not
            // count as blocking.
            if (length > 0.05f && !physics.Raycast(world, ray, length - 0.02f, cover))
                ++s.seen;
            if (SegmentHitsBox(spot, p, q.avoidMin, q.avoidMax))
                s.driverClear = false;
        }
        const Vec3 via = Via(spot);
        s.glide = true;
        // The first 12 samples run from the start to via, the next 12 from via to the spot. The
        // spot itself is not sampled, as lensClear has covered it with a larger radius. The loop
        // ends at the first blocked sample.
        for (int i = 0; i < 2 * kGlideSamples && s.glide; ++i) {
            const float t = float(i % kGlideSamples) / float(kGlideSamples);
            const Vec3 at = i < kGlideSamples ? glm::mix(q.from, via, t) : glm::mix(via, spot, t);
            const Vec3 w = car.TransformPoint(at);
            s.glide = !physics.CheckSphere(w, kWinLensRadius * 0.6f) &&
                      !physics.CheckSphere(w, kWinGlideClearance, q.carLayers);
            for (const Vec3& p : sight)
                s.glide = s.glide && !SegmentHitsBox(at, p, q.avoidMin, q.avoidMax);
        }
        return s;
    };

    // Below zero, so that even a spot with no clear sight line can become the fallback; on a tie
    // the earlier spot stays.
    int bestSeen = -1;
    auto take = [&](const Vec3& spot, int index, const Score& s, bool clear) {
        best.position = spot;
        best.via = Via(spot);
        best.euler = LookEuler(spot, look);
        best.clear = clear;
        best.glide = s.glide;
        best.spot = index;
    };
    // Round 0 wants room round the lens and a clear glide; round 1 a clear glide; round 2
    // takes a clear spot whatever the glide.
    for (int round = 0; round < 3; ++round) {
        // Counts every spot tried, refused ones too, and restarts each round, so a number means
        // the same place in all rounds: 19 is scale 0.8, height 1.8, azimuth -50.
        int index = 0;
        for (float scale : kDistanceScales) {
            const float distance = std::max(fit * scale, kMinDistance);
            for (float height : kHeights) {
                const float rise = height - look.y;
                // The distance is measured along the slope: 5.4 m with a rise of 1.17 m leaves
                // about 5.27 m on the flat. The floor of 1 keeps the root real when the rise
                // exceeds the distance.
                const float flat = std::sqrt(std::max(distance * distance - rise * rise, 1.0f));
                for (float azimuth : kAzimuths) {
                    const float a = azimuth / kDegrees;
                    const Vec3 spot(look.x + std::sin(a) * flat, height,
                                    look.z + std::cos(a) * flat);
                    const Score s = score(spot);
                    const bool clear = s.lensClear && s.seen == 9 && s.driverClear;
                    if (clear && (round == 2 || s.glide) && (round > 0 || s.roomy)) {
                        take(spot, index, s, true);
                        return best;
                    }
                    // Round 0 already visits the whole grid, so later rounds would find no better
                    // fallback.
                    if (round == 0 && s.lensClear && s.driverClear && s.seen > bestSeen) {
                        bestSeen = s.seen;
                        take(spot, index, s, false);
                    }
                    ++index;
                }
            }
        }
    }
    // Straight above, looking down at the roof, if nothing round the car did better.
    const Vec3 above(look.x, q.boundsMax.y + fit * 0.9f, look.z - 0.8f);
    // The 0.8 m offset to the rear gives LookEuler a flat direction to work with, so the yaw comes
    // out as 0.
    const Score s = score(above);
    if (s.lensClear && s.seen == 9) {
        // Grid numbers end at 47, so 1000 cannot be mistaken for one. A driver in the way does not
        // rule this spot out but is reported through clear.
        take(above, 1000, s, s.driverClear);
        best.euler = LookEuler(above, look);
        return best;
    }
    // A fallback from the grid is preferred to a partly blocked view from above. If neither
    // exists, best is still the plain side view.
    if (bestSeen < 0 && s.lensClear)
        take(above, 1000, s, false);
    return best;
}

}  // namespace game
