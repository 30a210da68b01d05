/*
 * Measures a planned drive and finds places along it. Locate projects the car's pose onto one
 * segment and then asks At for the path's pose there, from which it takes the sideways and heading
 * errors. Both expect a valid segment index and points whose s does not decrease.
 */
#include "game/autopilot/drive_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

float DrivePath::Length() const {
    float sum = 0.0f;
    for (const PathSegment& s : segments)
        sum += s.length();
    return sum;
}

int DrivePath::DirectionChanges() const {
    int changes = 0;
    // Counts changes between neighbours: forwards, forwards, reverse gives 1. Starting at 1 also
    // covers an empty drive.
    for (std::size_t i = 1; i < segments.size(); ++i)
        if (segments[i].reverse != segments[i - 1].reverse)
            ++changes;
    return changes;
}

PlanPose DrivePath::End() const {
    if (segments.empty() || segments.back().points.empty())
        return {};
    return segments.back().points.back().pose;
}

PathFix DrivePath::Locate(std::size_t seg, const PlanPose& axle, std::size_t from,
                          float window) const {
    PathFix fix;
    const std::vector<PathPoint>& pts = segments[seg].points;
    if (pts.empty())
        return fix;
    from = std::min(from, pts.size() - 1);
    const engine::Vec2 p = axle.position();
    float best = std::numeric_limits<float>::max();
    const float limit = pts[from].s + window;
    // The window limits where a piece may start, so the last piece tried can reach past it.
    for (std::size_t i = from; i + 1 < pts.size() && pts[i].s <= limit; ++i) {
        const engine::Vec2 a = pts[i].pose.position(), b = pts[i + 1].pose.position();
        const engine::Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        // On a tie the earlier piece wins, since a later one must be strictly nearer.
        if (d < best) {
            best = d;
            fix.index = i;
            fix.s = pts[i].s + t * (pts[i + 1].s - pts[i].s);
        }
    }
    if (pts.size() == 1)
        fix.s = 0.0f;
    const PathPoint here = At(seg, fix.s);
    // Lateral offset and heading error in the direction the segment is driven.
    const bool reverse = segments[seg].reverse;
    engine::Vec2 travelRight = here.pose.right();
    // In reverse the car travels against its heading, so the right of its travel is the car's
    // left.
    if (reverse)
        travelRight = -travelRight;
    fix.lateral = glm::dot(p - here.pose.position(), travelRight);
    fix.heading = WrapAngle(axle.yaw - here.pose.yaw);
    return fix;
}

PathPoint DrivePath::At(std::size_t seg, float s) const {
    const std::vector<PathPoint>& pts = segments[seg].points;
    if (pts.empty())
        return {};
    if (s <= pts.front().s)
        return pts.front();
    if (s >= pts.back().s)
        return pts.back();
    // The two checks above leave s strictly between the first and last point, so a later point
    // exists and `it - 1` is valid.
    const auto it = std::upper_bound(pts.begin(), pts.end(), s,
                                     [](float v, const PathPoint& p) { return v < p.s; });
    const PathPoint& b = *it;
    const PathPoint& a = *(it - 1);
    const float span = b.s - a.s;
    const float f = span > 0.0f ? (s - a.s) / span : 0.0f;
    PathPoint out;
    out.s = s;
    out.pose.x = a.pose.x + (b.pose.x - a.pose.x) * f;
    out.pose.z = a.pose.z + (b.pose.z - a.pose.z) * f;
    // Blends the short way round: from 179 to -179 degrees the difference wraps to 2, so halfway
    // is 180 and not 0.
    out.pose.yaw = WrapAngle(a.pose.yaw + WrapAngle(b.pose.yaw - a.pose.yaw) * f);
    // Curvature is taken from the nearer point rather than blended.
    out.curvature = f < 0.5f ? a.curvature : b.curvature;
    return out;
}

}  // namespace game
