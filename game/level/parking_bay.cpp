/*
 * Measures how a car stands against a painted parking bay and how far it still is from the finish
 * trigger. Both questions start from a Footprint, the car's ground rectangle in its own frame.
 * ShareOf carries that rectangle and the bay into world (x, z) and clips one by the other, while
 * ReachOf brings the trigger into the car's frame and compares lengths there. The overloads that
 * take a vehicle measure its footprint on each call, and the others let a caller pass in one it
 * has kept.
 */
#include "game/level/parking_bay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/transform.h"
#include "game/camera/vehicle_bounds.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// Positive when b lies counter-clockwise of a, zero when they are parallel; the area sums and the
// clipper's side tests both rest on this sign.
float Cross(const Vec2& a, const Vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum: the cross products add up to twice the signed area, so a unit square gives 2 and
// returns 1. Dropping the sign makes the result the same for either order of turn.
float Area(const Vec2* points, int count) {
    float twice = 0.0f;
    for (int i = 0; i < count; ++i)
        twice += Cross(points[i], points[(i + 1) % count]);
    return std::abs(twice) * 0.5f;
}

// Sign of the turn of a convex polygon: +1 counter-clockwise (x right, z up), -1 not.
float Turn(const Vec2 (&quad)[4]) {
    float twice = 0.0f;
    for (int i = 0; i < 4; ++i)
        twice += Cross(quad[i], quad[(i + 1) % 4]);
    return twice >= 0.0f ? 1.0f : -1.0f;
}

// Corners of a rectangle (x, z) of `t`'s frame, in the world's (x, z), counter-clockwise.
void WorldQuad(const engine::Transform& t, const Vec2& min, const Vec2& max, float y,
               Vec2 (&out)[4]) {
    const Vec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    for (int i = 0; i < 4; ++i) {
        // The height goes through the transform as well, because in a tilted frame it shifts the
        // resulting x and z.
        const Vec3 p = t.TransformPoint(Vec3(local[i].x, y, local[i].y));
        out[i] = {p.x, p.z};
    }
}

}  // namespace

bool VehicleFootprint(const engine::GameObject& vehicle, Vec2& min, Vec2& max) {
    Vec3 lo, hi;
    if (!VehicleBounds(vehicle, lo, hi))
        return false;
    min = {lo.x, lo.z};
    max = {hi.x, hi.z};
    return true;
}

float QuadOverlapArea(const Vec2 (&a)[4], const Vec2 (&b)[4]) {
    // Sutherland-Hodgman: clip `a` by each edge of `b`. Each edge adds at most one point.
    std::array<Vec2, 12> poly{}, next{};
    int count = 4;
    for (int i = 0; i < 4; ++i)
        poly[std::size_t(i)] = a[i];
    const float turn = Turn(b);
    for (int e = 0; e < 4 && count > 0; ++e) {
        const Vec2 p0 = b[e], p1 = b[(e + 1) % 4];
        const Vec2 edge = p1 - p0;
        // Multiplying by the turn makes the inner side positive for either winding of `b`. Points
        // exactly on an edge count as inside, so two identical quads keep their full area.
        auto inside = [&](const Vec2& q) { return turn * Cross(edge, q - p0) >= 0.0f; };
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2 cur = poly[std::size_t(i)];
            const Vec2 prev = poly[std::size_t((i + count - 1) % count)];
            const bool in = inside(cur), prevIn = inside(prev);
            if (in != prevIn) {
                const float dPrev = Cross(edge, prev - p0), dCur = Cross(edge, cur - p0);
                // One of the two distances is negative and the other is not, so the divisor cannot
                // be zero here. With dPrev -1 and dCur 3, t is 0.25: the crossing lies a quarter
                // of the way from prev to cur.
                const float t = dPrev / (dPrev - dCur);
                if (n < int(next.size()))
                    next[std::size_t(n++)] = prev + (cur - prev) * t;
            }
            if (in && n < int(next.size()))
                next[std::size_t(n++)] = cur;
        }
        poly = next;
        count = n;
    }
    // Fewer than three points enclose no area; a quad wholly outside one edge ends with none.
    return count >= 3 ? Area(poly.data(), count) : 0.0f;
}

ParkingBay::Footprint ParkingBay::FootprintOf(const engine::GameObject& vehicle) {
    Footprint footprint;
    footprint.valid = VehicleFootprint(vehicle, footprint.min, footprint.max);
    return footprint;
}

float ParkingBay::ShareOf(const engine::GameObject& vehicle) const {
    return ShareOf(vehicle.transform(), FootprintOf(vehicle));
}

float ParkingBay::ShareOf(const engine::Transform& carFrame, const Footprint& footprint) const {
    if (!footprint.valid)
        return 0.0f;
    const Vec2 min = footprint.min, max = footprint.max;
    const float carArea = (max.x - min.x) * (max.y - min.y);
    // Written as a negated test so that a NaN area is turned away along with a zero one, before
    // the division below.
    if (!(carArea > 0.0f))
        return 0.0f;
    Vec2 car[4], bay[4];
    WorldQuad(carFrame, min, max, 0.0f, car);
    WorldQuad(transform(), centre - size * 0.5f, centre + size * 0.5f, groundY, bay);
    // Dividing by the car's own area makes 1 mean wholly inside: a 1.8 by 4.2 footprint is 7.56,
    // and 5.67 of it in the bay gives 0.75. The clamp takes up rounding.
    return std::clamp(QuadOverlapArea(car, bay) / carArea, 0.0f, 1.0f);
}

ParkingBay::Reach ParkingBay::ReachOf(const engine::GameObject& vehicle) const {
    return ReachOf(vehicle.transform(), FootprintOf(vehicle));
}

ParkingBay::Reach ParkingBay::ReachOf(const engine::Transform& car,
                                      const Footprint& footprint) const {
    Reach reach;
    if (!footprint.valid)
        return reach;
    const Vec2 min = footprint.min, max = footprint.max;
    // The trigger's centre and its half length along the car's length.
    const Vec3 at = car.InverseTransformPoint(transform().position());
    const Vec3 across = car.InverseTransformDirection(transform().right());
    const Vec3 along = car.InverseTransformDirection(transform().forward());
    // Projects both half sides of the trigger onto the car's length, so a turned trigger reaches
    // further: a 1 by 1 box at 45 degrees gives about 0.71 instead of 0.5.
    const float half =
        std::abs(across.z) * triggerSize.x * 0.5f + std::abs(along.z) * triggerSize.y * 0.5f;
    // With the front bumper at 2.1, the trigger at 5 and a half length of 0.5, the distance is
    // 2.4. If neither branch is taken the spans overlap, and the defaults of 0 stand.
    if (at.z - half > max.y) {
        reach.ahead = 1;
        reach.distance = at.z - half - max.y;
    } else if (at.z + half < min.y) {
        reach.ahead = -1;
        reach.distance = min.y - (at.z + half);
    }
    return reach;
}

engine::Vec3 ParkingBay::WorldCentre() const {
    return transform().TransformPoint(Vec3(centre.x, groundY, centre.y));
}

}  // namespace game
