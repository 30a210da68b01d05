/*
 * Builds convex outlines on the ground and measures the distance between them. FromPoints computes
 * a hull, FromPoints3 flattens 3D points and hands them to it, and FromConvex takes corners
 * already in order. An outline with corners passes through Finish, which derives the bounding
 * circle and box that LowerBound and Distance use for quick answers. Counter-clockwise corner
 * order is the rule that the growing step and Contains rest on.
 */
#include "game/autopilot/convex_footprint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

using engine::Vec2;

// Positive when o, a, b turn left, negative for a right turn, zero on a line: (0,0), (1,0), (1,1)
// gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Squared distance of p to the segment a..b.
float PointSegment2(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t keeps the nearest place on the segment. A segment of no length counts as the
    // point a, which also avoids dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Overlap of the projections of both outlines on `axis` (negative: a gap).
float Overlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b, Vec2 axis) {
    float aMin = std::numeric_limits<float>::max(), aMax = -aMin;
    float bMin = aMin, bMax = -aMin;
    for (Vec2 p : a) {
        const float d = glm::dot(p, axis);
        aMin = std::min(aMin, d);
        aMax = std::max(aMax, d);
    }
    for (Vec2 p : b) {
        const float d = glm::dot(p, axis);
        bMin = std::min(bMin, d);
        bMax = std::max(bMax, d);
    }
    // Spans 0..2 and 1.5..4 overlap by 0.5; spans 0..2 and 3..4 give -1, a gap of 1.
    return std::min(aMax, bMax) - std::max(aMin, bMin);
}

// The smallest overlap over the edge normals of `edges` (first pass of a separating-axis
// test); stops early at a gap.
float SmallestOverlap(const std::vector<Vec2>& edges, const std::vector<Vec2>& other, float best) {
    const std::size_t n = edges.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 e = edges[(i + 1) % n] - edges[i];
        const float len = glm::length(e);
        // An edge without length has no normal, and the division below would fail.
        if (len <= 0.0f)
            continue;
        // Unit length, so that the overlaps of different edges are all in metres and can be
        // compared.
        const Vec2 axis(e.y / len, -e.x / len);
        best = std::min(best, Overlap(edges, other, axis));
        if (best < 0.0f)
            return best;
    }
    return best;
}

}  // namespace

ConvexFootprint ConvexFootprint::FromPoints(std::vector<Vec2> points, float bottom, float top,
                                            float grow) {
    ConvexFootprint f;
    f.bottom_ = std::min(bottom, top);
    f.top_ = std::max(bottom, top);
    // The chain below needs points ordered by x, then y. Sorting also puts equal points side by
    // side for unique: the eight corners of an upright box drop to four places.
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](Vec2 a, Vec2 b) { return glm::length(a - b) < 1e-5f; }),
                 points.end());
    if (points.size() < 3)
        return f;
    // Monotone chain: lower hull, then upper hull, counter-clockwise.
    std::vector<Vec2> hull(2 * points.size());
    // k counts the corners kept so far in hull, which is used as a stack.
    std::size_t k = 0;
    for (Vec2 p : points) {
        // Drops the last corner while it makes no clear left turn; the small tolerance removes
        // points along a straight edge as well.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 1e-7f)
            --k;
        hull[k++] = p;
    }
    // Walks back from the last point but one, as the rightmost is already on the stack. The limit
    // `lower` keeps this pass from popping corners of the finished lower hull.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const Vec2 p = points[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 1e-7f)
            --k;
        hull[k++] = p;
    }
    // The upper pass ends on the starting point again, so the repeated corner is cut off. Points
    // on one line leave two corners and so an empty outline.
    hull.resize(k - 1);
    if (hull.size() < 3)
        return f;
    if (grow > 0.0f) {
        // Push every edge out by `grow`: each corner moves along its bisector.
        const std::size_t n = hull.size();
        std::vector<Vec2> grown(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 prev = hull[(i + n - 1) % n], cur = hull[i], next = hull[(i + 1) % n];
            const Vec2 e0 = glm::normalize(cur - prev), e1 = glm::normalize(next - cur);
            const Vec2 n0(e0.y, -e0.x), n1(e1.y, -e1.x);  // outward for counter-clockwise
            const Vec2 bis = n0 + n1;
            const float len = glm::length(bis);
            // Half the length of two summed unit normals is the cosine of half the angle between
            // them. At a square corner that is 0.707, so the corner moves 1.414 times `grow` and
            // both edges move by exactly `grow`. The 0.2 limit stops a sharp corner from moving
            // more than five times `grow`.
            const float cosHalf = len * 0.5f;
            grown[i] =
                len > 1e-6f ? cur + bis / len * (grow / std::max(cosHalf, 0.2f)) : cur + n0 * grow;
        }
        hull = std::move(grown);
    }
    f.corners_ = std::move(hull);
    f.Finish();
    return f;
}

ConvexFootprint ConvexFootprint::FromConvex(std::vector<Vec2> corners, float bottom, float top) {
    ConvexFootprint f;
    f.bottom_ = std::min(bottom, top);
    f.top_ = std::max(bottom, top);
    if (corners.size() < 3)
        return f;
    // Clockwise input is turned round here, because Contains takes the inside to be on the left of
    // each edge.
    if (Cross(corners[0], corners[1], corners[2]) < 0.0f)
        std::reverse(corners.begin(), corners.end());
    f.corners_ = std::move(corners);
    f.Finish();
    return f;
}

ConvexFootprint ConvexFootprint::FromPoints3(const std::vector<engine::Vec3>& points, float grow) {
    std::vector<Vec2> flat;
    flat.reserve(points.size());
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (const engine::Vec3& p : points) {
        flat.emplace_back(p.x, p.z);
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    // Without points the limits still hold their starting extremes, so the band is set to zero
    // before `grow` is applied.
    if (points.empty())
        lo = hi = 0.0f;
    return FromPoints(std::move(flat), lo - grow, hi + grow, grow);
}

// Needs at least one corner, for the division and for front(); both callers return earlier when
// there are fewer than three.
void ConvexFootprint::Finish() {
    Vec2 sum(0.0f);
    for (Vec2 p : corners_)
        sum += p;
    centre_ = sum / float(corners_.size());
    float r2 = 0.0f;
    lo_ = hi_ = corners_.front();
    for (Vec2 p : corners_) {
        const Vec2 d = p - centre_;
        r2 = std::max(r2, glm::dot(d, d));
        lo_ = glm::min(lo_, p);
        hi_ = glm::max(hi_, p);
    }
    radius_ = std::sqrt(r2);
}

float ConvexFootprint::LowerBound(const ConvexFootprint& a, const ConvexFootprint& b) {
    if (a.empty() || b.empty())
        return kFar;
    // At most one of the two differences is positive, and zero stands for overlap on that axis.
    // Gaps of 3 in X and 4 in Z give boxes 5 apart.
    const float gx = std::max({a.lo_.x - b.hi_.x, b.lo_.x - a.hi_.x, 0.0f});
    const float gz = std::max({a.lo_.y - b.hi_.y, b.lo_.y - a.hi_.y, 0.0f});
    const float boxes = std::sqrt(gx * gx + gz * gz);
    const float circles = glm::length(b.centre_ - a.centre_) - b.radius_ - a.radius_;
    return std::max(boxes, circles);
}

bool ConvexFootprint::Contains(Vec2 point) const {
    if (empty())
        return false;
    const std::size_t n = corners_.size();
    // The point must not lie to the right of any edge; the tolerance lets points on the edge
    // through despite rounding.
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(corners_[i], corners_[(i + 1) % n], point) < -1e-6f)
            return false;
    return true;
}

float ConvexFootprint::Distance(const ConvexFootprint& a, const ConvexFootprint& b) {
    if (a.empty() || b.empty())
        return kFar;
    // Outlines whose bounding boxes are apart are apart themselves: no overlap to measure.
    const bool boxesApart =
        a.lo_.x > b.hi_.x || b.lo_.x > a.hi_.x || a.lo_.y > b.hi_.y || b.lo_.y > a.hi_.y;
    if (!boxesApart) {
        // The normals of both outlines must be tried, as a gap may show on those of just one. The
        // smallest overlap is carried over from the first pass: unit squares shifted by 0.7 along
        // X overlap by 0.3 and return -0.3.
        float overlap = std::numeric_limits<float>::max();
        overlap = SmallestOverlap(a.corners_, b.corners_, overlap);
        if (overlap >= 0.0f)
            overlap = SmallestOverlap(b.corners_, a.corners_, overlap);
        if (overlap >= 0.0f)
            return -overlap;
    }
    // Apart: the nearest points of two convex outlines are a corner of one and an edge of
    // the other.
    float best = std::numeric_limits<float>::max();
    // Both directions are tried for each pair, as the nearest corner may belong to either outline.
    // Distances stay squared until the single root at the end.
    const std::size_t na = a.corners_.size(), nb = b.corners_.size();
    for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = 0; j < nb; ++j) {
            best = std::min(best,
                            PointSegment2(a.corners_[i], b.corners_[j], b.corners_[(j + 1) % nb]));
            best = std::min(best,
                            PointSegment2(b.corners_[j], a.corners_[i], a.corners_[(i + 1) % na]));
        }
    return std::sqrt(best);
}

}  // namespace game
