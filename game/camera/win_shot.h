#pragma once
// Where the win camera ends its glide: a spot round the parked car, clear of everything,
// from which the whole car is seen and the driver getting out never stands in the way.
//
// The spots tried, in order: round the car at a distance that fits the car in the view
// (front-right three-quarters first, then the right side, rear-right, front-left, front,
// rear, left, rear-left), each at two heights, then closer in; last, straight above. A
// spot is taken when
//   - a sphere round the lens touches no collider (the car's own included),
//   - the lines of sight from the lens to the car's centre and to the corners of its box
//     meet no collider but the car's own,
//   - none of those lines passes through the ground the driver walks on as they get out
//     (`avoid`), and
//   - the glide there from `from` touches nothing, keeps off the car and never looks at
//     the car across the driver's walk. The glide swings round the car in two straight
//     legs, through a point half way round at the larger of the two distances.
// Three rounds: the first also wants room round the lens (no obstacle filling the
// foreground), the second does not, the third takes a spot whose glide is blocked (the
// camera then cuts to it).
// If no spot passes, the one that saw most of the car is taken.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class PhysicsWorld;
class Transform;
}  // namespace engine

namespace game {

struct WinShotQuery {
    engine::PhysicsWorld* physics = nullptr;
    const engine::Transform* vehicle = nullptr;     // the parked car's root
    engine::Vec3 boundsMin{0.0f}, boundsMax{0.0f};  // the car's box, in its root's frame, m
    uint32_t carLayers = 0;  // layer mask of the car's own colliders (not counted as cover)
    // A box in the car's frame the lines of sight must miss (the driver's walk); an empty
    // box (min > max) when there is none.
    engine::Vec3 avoidMin{1.0f}, avoidMax{-1.0f};
    engine::Vec3 from{0.0f};      // where the glide starts, in the car's frame
    float verticalFov = 55.0f;    // the win camera's view, degrees
    float aspect = 16.0f / 9.0f;  // width / height
};

struct WinShot {
    engine::Vec3 position{0.0f};  // in the car's frame, metres
    engine::Vec3 euler{0.0f};     // local rotation (pitch, yaw, 0), degrees, facing the car
    engine::Vec3 via{0.0f};       // the glide's turning point, in the car's frame
    bool clear = false;           // every test passed
    bool glide = false;           // the glide from `from` touches nothing
    int spot = -1;                // which spot of the list was taken (for tests)
};

WinShot ChooseWinShot(const WinShotQuery& query);

// Lens sphere radius, metres, and how far the glide keeps off the car.
inline constexpr float kWinLensRadius = 0.4f;
inline constexpr float kWinGlideClearance = 1.0f;
// Room the first round wants round the lens, so that no obstacle fills the foreground.
inline constexpr float kWinRoom = 1.6f;

// Whether the segment a-b passes through the box [min, max] (any frame, all in the same).
bool SegmentHitsBox(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& min,
                    const engine::Vec3& max);

// The points of the car the lines of sight go to: its centre and the corners of its box
// pulled in by a tenth, in the car's frame.
void CarSightPoints(const engine::Vec3& min, const engine::Vec3& max, engine::Vec3 (&out)[9]);

}  // namespace game
