#pragma once
// A convex outline seen from above (world X, Z) with the height band it fills: how the
// autopilot and the level checker see a collision shape. A box or a hull collider, a
// car's body, a trigger: each becomes the convex hull of its corners dropped onto the
// ground, with the lowest and highest of those corners as the band. For upright shapes
// (every obstacle, and a car standing level) the outline is exact; for a cone it is its
// base, a little more than the cone itself.

#include <vector>

#include "engine/core/math.h"

namespace game {

class ConvexFootprint {
  public:
    ConvexFootprint() = default;

    // The convex hull of `points` (x = world X, y = world Z) for the height band
    // [bottom, top] in metres, grown outwards by `grow` metres (a hull collider's
    // margin). Fewer than three distinct points give an empty outline.
    static ConvexFootprint FromPoints(std::vector<engine::Vec2> points, float bottom, float top,
                                      float grow = 0.0f);
    // An outline whose corners already go round a convex shape in order (either way
    // round), for the band [bottom, top]: no hull is computed.
    static ConvexFootprint FromConvex(std::vector<engine::Vec2> corners, float bottom, float top);
    // The hull of 3D points: dropped onto the ground, the band from their heights.
    static ConvexFootprint FromPoints3(const std::vector<engine::Vec3>& points, float grow = 0.0f);

    bool empty() const { return corners_.size() < 3; }
    // Corners counter-clockwise in (X, Z) (the cross product of consecutive edges is > 0).
    const std::vector<engine::Vec2>& corners() const { return corners_; }
    // Height band, metres (world Y). Default 0..0.
    float bottom() const { return bottom_; }
    float top() const { return top_; }
    // Bounding circle: the corners' centroid and the largest distance to it, metres.
    engine::Vec2 centre() const { return centre_; }
    float radius() const { return radius_; }
    // Bounding box (X, Z), metres.
    engine::Vec2 boundsMin() const { return lo_; }
    engine::Vec2 boundsMax() const { return hi_; }

    // Inside or on the edge.
    bool Contains(engine::Vec2 point) const;
    // Whether the height bands of the two overlap (touching counts).
    bool SharesBand(float bottom, float top) const { return bottom <= top_ && top >= bottom_; }

    // Signed distance in the plan, metres: the gap between the outlines when apart, zero
    // when they touch, and minus the depth of the shallowest way apart when they overlap.
    // Either outline empty: a large positive number.
    static float Distance(const ConvexFootprint& a, const ConvexFootprint& b);
    // A cheap lower bound of Distance (from the bounding boxes and circles), metres.
    static float LowerBound(const ConvexFootprint& a, const ConvexFootprint& b);

    // Distance returned when there is nothing to measure, metres.
    static constexpr float kFar = 1e6f;

  private:
    void Finish();

    std::vector<engine::Vec2> corners_;  // counter-clockwise; empty by default
    float bottom_ = 0.0f;                // band bottom, metres
    float top_ = 0.0f;                   // band top, metres
    engine::Vec2 centre_{0.0f};          // bounding circle centre (X, Z), metres
    float radius_ = 0.0f;                // bounding circle radius, metres
    engine::Vec2 lo_{0.0f}, hi_{0.0f};   // bounding box (X, Z), metres
};

}  // namespace game
