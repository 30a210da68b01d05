#pragma once
// A planned drive: the rear axle's way from the car's pose to the goal, in segments of one
// direction each (forwards or in reverse); between two segments the car stops and changes
// gear. Points are a few centimetres apart and carry the steering each part needs.

#include <cstddef>
#include <vector>

#include "game/autopilot/plan_pose.h"

namespace game {

struct PathPoint {
    PlanPose pose;           // rear axle and heading
    float s = 0.0f;          // distance along the segment from its start, metres
    float curvature = 0.0f;  // heading change per metre driven, right turn > 0 (1/m)
};

struct PathSegment {
    bool reverse = false;           // driven backwards. Default forwards.
    std::vector<PathPoint> points;  // in driving order; at least two in a usable segment

    float length() const { return points.empty() ? 0.0f : points.back().s; }
};

// Where a pose lies relative to a segment (see DrivePath::Locate).
struct PathFix {
    std::size_t index = 0;  // the point just before the nearest place on the segment
    float s = 0.0f;         // distance along the segment of the nearest place, metres
    float lateral = 0.0f;   // how far the pose lies right of the way it is driven, metres
    float heading = 0.0f;   // the pose's heading minus the path's, radians (-pi..pi]
};

class DrivePath {
  public:
    std::vector<PathSegment> segments;

    bool empty() const { return segments.empty(); }
    // Metres of the whole drive.
    float Length() const;
    // Stops to change direction: the neighbouring segments driven different ways (a
    // drive split where it waits for a moving obstacle has two segments one way).
    int DirectionChanges() const;
    // The last pose of the drive.
    PlanPose End() const;

    // The nearest place on segment `seg` to `axle`, searched from point `from` onwards
    // over at most `window` metres (the driver moves on, never back).
    PathFix Locate(std::size_t seg, const PlanPose& axle, std::size_t from, float window) const;
    // The path's pose and curvature `s` metres along segment `seg` (clamped to it).
    PathPoint At(std::size_t seg, float s) const;
};

}  // namespace game
