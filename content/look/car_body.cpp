/*
 * Builds a car's painted body, glass and doors as meshes, with the places for its lamps and
 * plates, from a style's proportions and the car's measures. StyleProfile holds the proportions,
 * Shape turns them into functions of the lengthwise position, and Builder samples those functions
 * into grids and adds boxes. The steps share members, so their order in Build matters: Lower
 * measures the perimeter that later decal coordinates divide by, and Bumpers sets the heights that
 * Spots reads. Lengths are in metres, with x to the right, y up and z towards the nose.
 */
#include "content/look/car_body.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/look/mesh_kit.h"

namespace content::look {
namespace {

constexpr float kTau = 6.28318530718f;
const Color kTrim{0.16f, 0.16f, 0.17f, 1};   // bumpers, grille, sills (times the paint)
const Color kLiner{0.22f, 0.21f, 0.20f, 1};  // a pickup's bed

// A body style's profiles. Lengthwise positions are fractions of the length from the tail
// (0) to the nose (1); heights are fractions of the roof height.
struct StyleProfile {
    // Points must be in rising x, because Polyline stops at the first one at or beyond the
    // position it is asked for.
    std::vector<Vec2> top;  // top line of the lower body: boot, waist, bonnet
    float noseRound;        // plan radius of the nose's corners, metres
    float tailRound;        // plan radius of the tail's corners, metres
    float edgeRound;        // radius of the edges round both ends, metres
    float square;           // squareness of the lower body's sections (superellipse power)
    // Greenhouse: where the back light starts, the roof's back and front, where the
    // windscreen meets the bonnet; roof height; lean of the sides (roof / base width).
    float ghBack, roofBack, roofFront, ghFront, roof, tumble;
    std::vector<Vec2> windows;  // side window spans (from, to)
    bool backGlass;
    bool bed;        // an open bed behind the cab (from ghBack back to the tail)
    bool rails;      // roof rails
    bool wing;       // a wing on the boot lid
    float bedFloor;  // the bed's floor height (fraction), when `bed`
};

const StyleProfile& Profile(BodyStyle s) {
    // The profiles are function statics because Shape and Builder keep references to them. Their
    // values are given by position, so a field added to or moved within StyleProfile must be
    // matched in each of these lists.
    static const StyleProfile kHatchback{{{0.0f, 0.58f},
                                          {0.05f, 0.63f},
                                          {0.40f, 0.63f},
                                          {0.70f, 0.61f},
                                          {0.93f, 0.52f},
                                          {1.0f, 0.45f}},
                                         0.34f,
                                         0.26f,
                                         0.07f,
                                         5.0f,
                                         0.045f,
                                         0.13f,
                                         0.53f,
                                         0.71f,
                                         1.0f,
                                         0.80f,
                                         {{0.15f, 0.39f}, {0.42f, 0.62f}},
                                         true,
                                         false,
                                         false,
                                         false,
                                         0.0f};
    static const StyleProfile kSedan{{{0.0f, 0.56f},
                                      {0.05f, 0.62f},
                                      {0.20f, 0.64f},
                                      {0.45f, 0.62f},
                                      {0.72f, 0.60f},
                                      {0.94f, 0.50f},
                                      {1.0f, 0.44f}},
                                     0.36f,
                                     0.30f,
                                     0.07f,
                                     5.0f,
                                     0.19f,
                                     0.33f,
                                     0.57f,
                                     0.72f,
                                     1.0f,
                                     0.78f,
                                     {{0.31f, 0.46f}, {0.48f, 0.64f}},
                                     true,
                                     false,
                                     false,
                                     false,
                                     0.0f};
    // The roof stops at 0.97 of the height to leave room for the 45 mm rails. On a car 1.7 m high
    // the roof is at 1.649 and the rails end at 1.694; below a height of 1.5 m they would stand
    // above the measured size.
    static const StyleProfile kSuv{{{0.0f, 0.60f},
                                    {0.04f, 0.64f},
                                    {0.50f, 0.63f},
                                    {0.74f, 0.62f},
                                    {0.95f, 0.56f},
                                    {1.0f, 0.50f}},
                                   0.30f,
                                   0.22f,
                                   0.08f,
                                   7.0f,
                                   0.025f,
                                   0.06f,
                                   0.62f,
                                   0.75f,
                                   0.97f,
                                   0.86f,
                                   {{0.07f, 0.26f}, {0.29f, 0.46f}, {0.49f, 0.66f}},
                                   true,
                                   false,
                                   true,
                                   false,
                                   0.0f};
    // The top line steps from 0.46 to 0.58 between 0.395 and 0.41 of the length: that is the bed
    // giving way to the cab, whose greenhouse starts just after it at 0.415. The bed's floor
    // height, 0.46, repeats the height of the line behind the step, so the two must change
    // together.
    static const StyleProfile kPickup{{{0.0f, 0.46f},
                                       {0.02f, 0.46f},
                                       {0.395f, 0.46f},
                                       {0.41f, 0.58f},
                                       {0.74f, 0.58f},
                                       {0.95f, 0.54f},
                                       {1.0f, 0.48f}},
                                      0.30f,
                                      0.10f,
                                      0.07f,
                                      7.0f,
                                      0.415f,
                                      0.43f,
                                      0.60f,
                                      0.70f,
                                      1.0f,
                                      0.86f,
                                      {{0.445f, 0.515f}, {0.53f, 0.625f}},
                                      true,
                                      true,
                                      false,
                                      false,
                                      0.46f};
    static const StyleProfile kVan{
        {{0.0f, 0.50f}, {0.03f, 0.53f}, {0.80f, 0.52f}, {0.95f, 0.45f}, {1.0f, 0.38f}},
        0.30f,
        0.16f,
        0.08f,
        8.0f,
        0.012f,
        0.025f,
        0.80f,
        0.91f,
        1.0f,
        0.94f,
        {{0.62f, 0.83f}},
        true,
        false,
        false,
        false,
        0.0f};
    static const StyleProfile kSports{{{0.0f, 0.60f},
                                       {0.05f, 0.68f},
                                       {0.22f, 0.69f},
                                       {0.45f, 0.64f},
                                       {0.70f, 0.64f},
                                       {0.80f, 0.66f},
                                       {0.96f, 0.52f},
                                       {1.0f, 0.45f}},
                                      0.36f,
                                      0.30f,
                                      0.07f,
                                      4.0f,
                                      0.17f,
                                      0.36f,
                                      0.55f,
                                      0.70f,
                                      1.0f,
                                      0.76f,
                                      {{0.30f, 0.60f}},
                                      true,
                                      false,
                                      false,
                                      true,
                                      0.0f};
    switch (s) {
        case BodyStyle::Hatchback:
            return kHatchback;
        case BodyStyle::Sedan:
            return kSedan;
        case BodyStyle::Suv:
            return kSuv;
        case BodyStyle::Pickup:
            return kPickup;
        case BodyStyle::Van:
            return kVan;
        case BodyStyle::Sports:
            return kSports;
    }
    // Reached only by a value outside the cases above.
    return kSedan;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Piecewise-linear y of the (x, y) points at x.
float Polyline(const std::vector<Vec2>& pts, float x) {
    // Needs at least one point. Positions before the first point or after the last take that
    // point's height, with no extrapolation.
    if (x <= pts.front().x)
        return pts.front().y;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (x <= pts[i].x) {
            // For the hatchback at 0.55 of the length, between (0.40, 0.63) and (0.70, 0.61), t is
            // 0.5 and the height 0.62. The lower bound on the divisor covers two points with the
            // same x.
            const float t = (x - pts[i - 1].x) / std::max(pts[i].x - pts[i - 1].x, 1e-6f);
            return Lerp(pts[i - 1].y, pts[i].y, t);
        }
    return pts.back().y;
}

// How far a rounded end of radius `r` draws in at `d` metres from the very end.
float EndInset(float r, float d) {
    // Past the radius the end has no effect. The inset follows a quarter circle: with r = 0.30 it
    // is 0.30 at the very end, about 0.04 at 0.15 m and 0 from 0.30 m on. A negative distance,
    // beyond the end, counts as the end itself.
    if (r <= 0.0f || d >= r)
        return 0.0f;
    const float e = r - std::max(d, 0.0f);
    return r - std::sqrt(std::max(r * r - e * e, 0.0f));
}

// The body as functions of the lengthwise position z (metres, 0 at the middle).
class Shape {
  public:
    Shape(const StyleProfile& p, const CarMeasures& m) : p_(p), m_(m) {
        L = m.size.z;
        H = m.size.y;
        W = m.size.x;
        const float axle = m.wheelbase * 0.5f;
        axles_[0] = -axle;
        axles_[1] = axle;
        // The arch is 6 cm larger in radius than the wheel and its centre sits 2 cm below the
        // wheel radius, so its top is at twice the wheel radius plus 4 cm. A wheel radius of 0.32
        // gives an arch radius of 0.38, a centre at 0.30 and a top at 0.68.
        archR_ = m.wheelRadius + 0.06f;
        hubY_ = m.wheelRadius - 0.02f;
        // The painted body ends 15 mm short at each end, so that the bumpers, which reach the full
        // length, are what make up the measured size.
        bodyL_ = L - 2.0f * kBumperOut;
    }
    float L, H, W;
    static constexpr float kBumperOut = 0.015f;  // how far the bumpers stand proud at the ends

    // Fractions refer to the full length L, not to bodyL_. On a 4 m car the painted tail at z =
    // -1.985 is therefore at about 0.004, not 0.
    float Frac(float z) const { return z / L + 0.5f; }
    float Z(float frac) const { return (frac - 0.5f) * L; }
    // Measured from the end of the painted body, so it goes negative in the last 15 mm that only
    // the bumpers reach.
    float DistToEnd(float z) const { return bodyL_ * 0.5f - std::fabs(z); }
    bool Front(float z) const { return z > 0.0f; }

    // Top of the lower body at z, before the end's rounding; kept above the arches.
    float RawTop(float z) const {
        float y = Polyline(p_.top, Frac(z)) * H;
        for (float a : axles_) {
            const float d = std::fabs(z - a);
            // Within 25 cm of an arch the top is held at least 6 cm above the arch's highest
            // point, rising to 10 cm right over the axle. With large wheels a low bonnet line
            // could otherwise sink below the cut that Bottom makes, leaving the section no height.
            if (d < archR_ + 0.25f)
                y = std::max(y, ArchTop() + 0.06f + 0.04f * (1.0f - d / (archR_ + 0.25f)));
        }
        return std::min(y, H);
    }
    float ArchTop() const { return hubY_ + archR_; }
    float EdgeInset(float z) const { return EndInset(p_.edgeRound, DistToEnd(z)); }
    float Top(float z) const { return RawTop(z) - EdgeInset(z); }
    // Underside: the ride height, tucked up towards the ends, cut by the arches.
    float Bottom(float z) const {
        // The tuck grows evenly over the last 35 cm to 7 cm at the end; at 17.5 cm from the end it
        // is 3.5 cm.
        float y = m_.rideHeight + 0.07f * std::clamp(1.0f - DistToEnd(z) / 0.35f, 0.0f, 1.0f);
        for (float a : axles_) {
            const float d = std::fabs(z - a);
            // The circle of the arch raises the underside where it is the higher of the two; over
            // the axle this equals ArchTop().
            if (d < archR_)
                y = std::max(y, hubY_ + std::sqrt(archR_ * archR_ - d * d));
        }
        // Top subtracts the same inset that is added here, so the section closes in from above and
        // below alike.
        return y + EdgeInset(z);
    }
    // Half width in plan at z.
    float HalfWidth(float z) const {
        // The corner radius shapes the plan view and the edge radius is taken off on top of it, so
        // the end face is smaller in width as well as in height.
        const float r = Front(z) ? p_.noseRound : p_.tailRound;
        return W * 0.5f - EndInset(r, DistToEnd(z)) - EdgeInset(z);
    }
    float Square() const { return p_.square; }

    // A point of the lower body's section at z, angle `a` (0: the right side's middle,
    // a quarter turn: the top).
    Vec3 Lower(float z, float a) const {
        const float t = Top(z), b = Bottom(z);
        const float yc = (t + b) * 0.5f, c = std::max((t - b) * 0.5f, 0.0f);
        const float hw = std::max(HalfWidth(z), 0.0f);
        // With this exponent the points satisfy |x/hw|^n + |y/c|^n = 1 for n = square. A power of
        // 2 is an ellipse; higher powers push points out to the corners. For n = 5 at 45 degrees
        // the factor is 0.87 where an ellipse has 0.71. The sign is put back by copysign because
        // pow of a negative base with a fractional exponent is not a number.
        const float e = 2.0f / p_.square;
        const float ca = std::cos(a), sa = std::sin(a);
        const float x = hw * std::copysign(std::pow(std::fabs(ca), e), ca);
        const float y = yc + c * std::copysign(std::pow(std::fabs(sa), e), sa);
        return {x, y, z};
    }
    // The side of the lower body at height y (x > 0), or 0 outside its section.
    float SideX(float z, float y) const {
        const float t = Top(z), b = Bottom(z);
        const float yc = (t + b) * 0.5f, c = (t - b) * 0.5f;
        if (c <= 1e-4f || std::fabs(y - yc) >= c)
            return 0.0f;
        // Solves the equation that Lower follows for x at a given height. Halfway between the
        // centre and the top with a power of 5, q is 0.031 and the side is at 0.994 of the half
        // width.
        const float q = std::pow(std::fabs(y - yc) / c, p_.square);
        return HalfWidth(z) * std::pow(1.0f - q, 1.0f / p_.square);
    }
    // The outermost z (towards the nose or the tail) where the body holds (x, y).
    float EndZ(bool front, float x, float y) const {
        // Bisects between the middle of the car and the end of the painted body. It takes the
        // middle to be inside and the outline to be crossed once on the way out; thirty halvings
        // leave an error far below a millimetre. SideX gives 0 outside the section, which counts
        // as outside only when x is not 0, so x should be off the centre line.
        const float s = front ? 1.0f : -1.0f;
        float inside = 0.0f, outside = bodyL_ * 0.5f;
        for (int i = 0; i < 30; ++i) {
            const float mid = (inside + outside) * 0.5f;
            if (SideX(s * mid, y) >= std::fabs(x))
                inside = mid;
            else
                outside = mid;
        }
        return s * inside;
    }

    // Greenhouse: its base and roof heights and half widths at z (base == roof outside it).
    float GhBase(float z) const { return Top(z) - 0.04f; }
    float GhRoof(float z) const {
        const float f = Frac(z);
        // The base follows the lower body's top line, so the windscreen and the back light slope
        // down to wherever the body is at that z. Halfway between roofFront and ghFront the result
        // is halfway between roof and base.
        const float base = GhBase(z), roof = p_.roof * H;
        if (f <= p_.ghBack || f >= p_.ghFront)
            return base;
        if (f < p_.roofBack)
            return Lerp(base, roof, (f - p_.ghBack) / (p_.roofBack - p_.ghBack));
        if (f > p_.roofFront)
            return Lerp(roof, base, (f - p_.roofFront) / (p_.ghFront - p_.roofFront));
        return roof;
    }
    // The cabin starts at 0.86 of the body's half width, which leaves a shoulder beside the
    // windows. For a half width of 0.90 the base is 0.774, and a sedan's lean of 0.78 brings the
    // roof to about 0.60.
    float GhHalfBase(float z) const { return HalfWidth(z) * 0.86f; }
    float GhHalfRoof(float z) const { return GhHalfBase(z) * p_.tumble; }
    float GhCorner(float z) const {
        // The corner radius is limited by the wall's height and the roof's width, so it shrinks to
        // nothing where roof and base meet. A wall 0.10 high gets at most 0.035.
        return std::min({0.10f, 0.35f * (GhRoof(z) - GhBase(z)), 0.4f * GhHalfRoof(z)});
    }
    float axles_[2];

  private:
    const StyleProfile& p_;
    CarMeasures m_;
    float archR_, hubY_, bodyL_;
};

// Stations along the car: even steps, closer together at the rounded ends.
std::vector<float> Stations(float from, float to, int steps, float endDensity, float bodyHalf) {
    std::vector<float> zs;
    // This gives steps + 1 positions, with both limits included.
    for (int i = 0; i <= steps; ++i)
        zs.push_back(Lerp(from, to, float(i) / float(steps)));
    for (int end = 0; end < 2; ++end) {
        const float s = end == 0 ? -1.0f : 1.0f;
        // Seven extra stations at each end follow a cosine, so they crowd towards the end. With
        // endDensity 0.37 the first lies about 7 mm from it and the last about 30 cm. Those not
        // strictly between from and to are dropped.
        for (int i = 1; i < 8; ++i) {
            const float z =
                s * (bodyHalf - endDensity * (1.0f - std::cos(kTau * 0.25f * i / 8.0f)));
            if (z > from && z < to)
                zs.push_back(z);
        }
    }
    std::sort(zs.begin(), zs.end());
    // Sorting must come first, as unique compares neighbours only. Stations less than 0.1 mm apart
    // would give rows too thin for a usable surface direction.
    zs.erase(std::unique(zs.begin(), zs.end(),
                         [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
             zs.end());
    return zs;
}

// Decal coordinates: u across the car by arc length from the top's centre line (0.5;
// the left side below it, the right above; scaled by `perimeter`), v along the car from
// the tail (0) to the nose (1).
void WrapUVs(SurfaceGrid& g, float perimeter, float length, int topColumn) {
    g.uvs.assign(g.points.size(), Vec2(0.0f));
    for (int r = 0; r < g.rows; ++r) {
        // Arc length from the top column, each way round.
        std::vector<float> fwd(std::size_t(g.cols), 0.0f), back(std::size_t(g.cols), 0.0f);
        float total = 0.0f;
        // On a wrapped grid the last pass, k == cols, adds the segment back to the top column, so
        // total becomes the whole way round. On an open grid the loop stops when the column index
        // wraps past the right-hand edge.
        for (int k = 1; k <= g.cols; ++k) {
            const int c = (topColumn + k) % g.cols, prev = (topColumn + k - 1) % g.cols;
            if (!g.wrap && c <= topColumn)
                break;
            total += glm::length(g.At(r, c) - g.At(r, prev));
            if (k < g.cols)
                fwd[std::size_t(c)] = total;
        }
        for (int c = topColumn - 1; c >= 0; --c)
            back[std::size_t(c)] =
                back[std::size_t(c + 1)] + glm::length(g.At(r, c) - g.At(r, c + 1));
        for (int c = 0; c < g.cols; ++c) {
            float d;
            // On a closed ring the shorter way round counts, so the two sides meet at the bottom
            // with about half the ring's length each.
            if (g.wrap)
                d = std::min(fwd[std::size_t(c)], total - fwd[std::size_t(c)]);
            else
                d = c > topColumn ? fwd[std::size_t(c)] : back[std::size_t(c)];
            // The sign of x picks the half of the decal. With a perimeter of 4.8, a point 1.2 m
            // down the left side gets u = 0.25 and its mirror point gets 0.75; longer distances
            // are clamped to the decal's edge.
            const float side = g.At(r, c).x < 0.0f ? -1.0f : 1.0f;
            g.uvs[std::size_t(r * g.cols + c)] = {
                std::clamp(0.5f + side * d / perimeter, 0.0f, 1.0f), g.At(r, c).z / length + 0.5f};
        }
    }
}

// Samples a Shape into the finished CarBody. The part methods add to body_, to the hull point
// lists lower_ and cabin_, and to out_. An object is good for one Build, which moves the results
// out of these members.
class Builder {
  public:
    Builder(BodyStyle style, const CarMeasures& m) : p_(Profile(style)), m_(m), s_(p_, m) {}

    CarBody Build() {
        Lower();
        Greenhouse();
        Glass();
        Bumpers();
        Extras();
        Spots();
        Doors();
        // Runs after the last painted part has been added, so that the bake covers the whole paint
        // mesh. Doors uses the same numbers for its separate mesh, to match.
        BakeOcclusion(body_.paint, 0.0f, 0.5f, 0.62f);
        body_.paint.name = "CarBody";
        body_.glass.name = "CarGlass";
        // Hull points are gathered before the meshes are moved into out_ below, because the glass
        // is read here too. It lies 5 mm outside the cabin's walls, so the cabin's painted points
        // alone would not enclose it.
        body_.lowerHull = HullPoints({&lower_, &body_.doorLeftClosed});
        std::vector<Vec3> extra = HullPoints({&cabin_, &body_.glass});
        body_.cabinHull = std::move(extra);
        out_.paint = std::move(body_.paint);
        out_.glass = std::move(body_.glass);
        out_.lowerHull = std::move(body_.lowerHull);
        out_.cabinHull = std::move(body_.cabinHull);
        out_.beltHeight = s_.Top(0.0f);
        return std::move(out_);
    }

  private:
    static constexpr int kRound = 32;  // points round a lower-body section

    void Lower() {
        const float half = s_.L * 0.5f - Shape::kBumperOut;
        // The denser stations reach 30 cm beyond the edge rounding, where the plan corners also
        // curve.
        const std::vector<float> zs = Stations(-half, half, 64, p_.edgeRound + 0.3f, half);
        SurfaceGrid g(int(zs.size()), kRound, true);
        g.tints.assign(g.points.size(), Color::White());
        const float bedEnd = s_.Z(p_.ghBack) - 0.02f;
        for (int r = 0; r < g.rows; ++r) {
            const float z = zs[std::size_t(r)];
            for (int c = 0; c < kRound; ++c) {
                // Column 0 is the top centre line, which is what the 0 given to WrapUVs below
                // means. Each column turns 11.25 degrees further, towards the left side first, so
                // column 8 is the left side's middle and column 16 the bottom.
                const float a = kTau * 0.25f + kTau * float(c) / float(kRound);  // from the top
                const Vec3 p = s_.Lower(z, a);
                g.At(r, c) = p;
                Color& tint = g.tints[std::size_t(r * kRound + c)];
                if (p.y < s_.Bottom(z) + 0.07f)
                    tint = kTrim;  // the sills and the underside
                // Comes after the sill test so that the liner wins where both apply. Only points
                // within 3 cm of the top are taken, which colours the bed's floor and leaves the
                // outer sides painted.
                if (p_.bed && z < bedEnd && p.y > s_.Top(z) - 0.03f)
                    tint = kLiner;
            }
        }
        perimeter_ = 0.0f;
        // The ring at the middle row sets the scale for all decal coordinates. Greenhouse, Bumpers
        // and Doors divide by the same length, so a decal keeps its size from one part to the
        // next; Lower must therefore run before them.
        const int mid = g.rows / 2;
        for (int c = 0; c < kRound; ++c)
            perimeter_ += glm::length(g.At(mid, (c + 1) % kRound) - g.At(mid, c));
        WrapUVs(g, perimeter_, s_.L, 0);
        Mesh m;
        // The hint tells AddSurface which way is out: away from the section's own centre height,
        // with a slight lean towards the nearer end.
        AddSurface(m, g, [this](const Vec3& p) {
            const float yc = (s_.Top(p.z) + s_.Bottom(p.z)) * 0.5f;
            return Vec3(p.x, p.y - yc, 0.0f) + Vec3(0, 0, p.z) * 0.02f;
        });
        // The grid closes round the section but is open at the tail and the nose; flat caps made
        // from its first and last rings fill them.
        for (int end = 0; end < 2; ++end) {
            const int r = end == 0 ? 0 : g.rows - 1;
            std::vector<Vec3> loop;
            for (int c = 0; c < kRound; ++c)
                loop.push_back(g.At(r, c));
            AddCap(m, loop, Vec3(0, 0, end == 0 ? -1.0f : 1.0f), kTrim);
        }
        Add(m, lower_);
    }

    // Greenhouse section points at z: left base, up the left side, over the roof, down.
    std::vector<Vec3> GhSection(float z, int& topColumn) const {
        const float y0 = s_.GhBase(z), y1 = s_.GhRoof(z);
        const float a0 = s_.GhHalfBase(z), a1 = s_.GhHalfRoof(z), r = s_.GhCorner(z);
        std::vector<Vec3> pts;
        // Makes seven points for one side: the base, the middle of the wall and five on the
        // rounded corner. The corner runs from p1, r back along the wall, to p2, r in along the
        // roof. The length test avoids a division by zero for a wall without extent.
        auto side = [&](float sx, bool up) {
            const Vec2 base(sx * a0, y0), corner(sx * a1, y1);
            const Vec2 wall = corner - base;
            const float wl = glm::length(wall);
            const Vec2 p1 = wl > 1e-5f ? corner - wall / wl * r : corner;
            const Vec2 p2 = corner - Vec2(sx * r, 0.0f);
            std::vector<Vec2> one;
            one.push_back(base);
            one.push_back((base + p1) * 0.5f);
            for (int i = 0; i <= 4; ++i) {
                const float t = float(i) / 4.0f;
                // A quadratic Bezier curve with the sharp corner as its control point, so it
                // leaves along the wall and arrives along the roof.
                one.push_back((1 - t) * (1 - t) * p1 + 2 * t * (1 - t) * corner + t * t * p2);
            }
            // The right side is made from the base up like the left, then reversed, so the whole
            // section runs in one direction from left base to right base.
            if (!up)
                std::reverse(one.begin(), one.end());
            for (const Vec2& q : one)
                pts.push_back({q.x, q.y, z});
        };
        side(-1.0f, true);
        // Seven points come before it, so this is column 7 of 15 for each z.
        topColumn = int(pts.size());
        pts.push_back({0.0f, y1, z});
        side(1.0f, false);
        return pts;
    }

    // Lofts the cabin from GhSection, then adds rails and mirrors. The surface needs neither caps
    // nor a floor: its base lies 4 cm below the lower body's top, and at both ends the section
    // flattens to that height, so its open edges are hidden inside the body.
    void Greenhouse() {
        const float from = s_.Z(p_.ghBack), to = s_.Z(p_.ghFront);
        // The huge body half length puts the extra end stations outside the range, which leaves 41
        // evenly spaced ones.
        const std::vector<float> zs = Stations(from, to, 40, 0.0f, 1e9f);
        int top = 0;
        // The number of points does not depend on z, so one section is enough to size the grid.
        const int cols = int(GhSection(0.0f, top).size());
        SurfaceGrid g(int(zs.size()), cols);
        for (int r = 0; r < g.rows; ++r) {
            const std::vector<Vec3> sec = GhSection(zs[std::size_t(r)], top);
            for (int c = 0; c < cols; ++c)
                g.At(r, c) = sec[std::size_t(c)];
        }
        WrapUVs(g, perimeter_, s_.L, top);
        Mesh m;
        const float midY = s_.GhBase(0.0f);
        AddSurface(m, g, [midY](const Vec3& p) { return Vec3(p.x, p.y - midY, p.z * 0.3f); });
        if (p_.rails) {
            for (float sx : {-1.0f, 1.0f}) {
                // The rails follow the flat part of the roof, 5 cm short at each end. They are
                // straight boxes placed from the roof's height and width at z = 0, so that
                // position has to lie under the flat roof.
                const float zr0 = s_.Z(p_.roofBack) + 0.05f, zr1 = s_.Z(p_.roofFront) - 0.05f;
                const float x = sx * (s_.GhHalfRoof(0.0f) - s_.GhCorner(0.0f) - 0.02f);
                Mesh rail = BevelBox({0.05f, 0.045f, zr1 - zr0},
                                     {x, s_.GhRoof(0.0f) + 0.0225f, (zr0 + zr1) * 0.5f}, 0.015f);
                Tint(rail, kTrim);
                Add(rail, cabin_);
            }
        }
        // Mirrors on the doors' front corners, within the body's width.
        const float zm = to - 0.12f;
        const float ym = s_.GhBase(zm) + 0.12f;
        for (float sx : {-1.0f, 1.0f}) {
            // The outer edge stops 5 mm inside the measured width, and the inner edge is sunk 2 cm
            // into the cabin's side so that no gap shows.
            const float reach = s_.W * 0.5f - 0.005f;
            const float inner = s_.GhHalfBase(zm) - 0.02f;
            Mesh mirror = BevelBox({reach - inner, 0.10f, 0.08f},
                                   {sx * (reach + inner) * 0.5f, ym, zm}, 0.03f);
            Add(mirror, cabin_);
        }
        Add(m, cabin_);
    }

    // A strip of glass on the greenhouse: rows along z, two columns, 5 mm out.
    void GlassStrip(float z0, float z1, const std::function<bool(float z, Vec3& a, Vec3& b)>& edge,
                    const OutwardHint& out) {
        const int rows = 14;
        SurfaceGrid g(rows, 2);
        for (int r = 0; r < rows; ++r) {
            const float z = Lerp(z0, z1, float(r) / float(rows - 1));
            Vec3 a, b;
            // Where the edge function finds no room, both columns fall on one point. The strip
            // then closes to zero width there while the grid keeps its 14 rows.
            if (!edge(z, a, b))
                a = b = (a + b) * 0.5f;
            g.At(r, 0) = a;
            g.At(r, 1) = b;
        }
        AddSurface(body_.glass, g, out);
    }

    void Glass() {
        constexpr float kOut = 0.005f;
        // Side windows: on each side wall, from above the waist to below the roof's edge.
        for (const Vec2& span : p_.windows) {
            for (float sx : {-1.0f, 1.0f}) {
                GlassStrip(
                    s_.Z(span.x), s_.Z(span.y),
                    [&, sx](float z, Vec3& a, Vec3& b) {
                        const float y0 = s_.GhBase(z), y1 = s_.GhRoof(z);
                        const float a0 = s_.GhHalfBase(z), a1 = s_.GhHalfRoof(z);
                        // The base is 4 cm below the body's top, so 6 cm above it leaves 2 cm of
                        // paint under the glass. The upper edge stays 2.5 cm below the start of
                        // the rounded corner.
                        const float lo = y0 + 0.06f;
                        const float hi = y1 - s_.GhCorner(z) - 0.025f;
                        auto at = [&](float y) {
                            const float t = (y - y0) / std::max(y1 - y0, 1e-4f);
                            const float x = Lerp(a0, a1, t);
                            // Out along the wall's normal.
                            const Vec2 n = glm::normalize(Vec2(y1 - y0, a0 - a1));
                            return Vec3(sx * (x + n.x * kOut), y + n.y * kOut, z);
                        };
                        a = at(lo);
                        b = at(std::max(hi, lo));
                        // A window needs more than 3 cm of height. For a wall 0.10 high the corner
                        // takes 0.035, so the upper edge is at 0.04 and the lower at 0.06: no
                        // room, and the strip closes. The max above keeps b from falling below a
                        // in that case.
                        return hi > lo + 0.03f;
                    },
                    Towards(Vec3(sx, 0, 0)));
            }
        }
        // Windscreen and back light: across the roof's flat between the corners.
        auto slope = [&](float f0, float f1, bool front) {
            // The margins are 8 cm at the lower edge and 4 cm at the roof. The windscreen runs
            // from roof to bonnet and the back light from boot to roof, so the two swap with
            // `front`.
            const float z0 = s_.Z(f0), z1 = s_.Z(f1);
            const float dz = 0.02f;
            GlassStrip(
                z0 + (front ? 0.04f : 0.08f), z1 - (front ? 0.08f : 0.04f),
                [&, dz](float z, Vec3& a, Vec3& b) {
                    const float y = s_.GhRoof(z);
                    // The slope is taken from the roof's height 2 cm either side of z. A
                    // windscreen falling 0.5 m per metre gives dy = -0.02 over 0.04, so the normal
                    // is about 0.89 up and 0.45 forward, and the glass is lifted along it.
                    const float dy = s_.GhRoof(z + dz) - s_.GhRoof(z - dz);
                    const Vec2 n = glm::normalize(Vec2(2.0f * dz, -dy));  // (y, z)
                    const float x = s_.GhHalfRoof(z) - s_.GhCorner(z) - 0.03f;
                    a = Vec3(-x, y + n.x * kOut, z + n.y * kOut);
                    b = Vec3(x, y + n.x * kOut, z + n.y * kOut);
                    return x > 0.05f;
                },
                Towards(Vec3(0, 0.4f, front ? 1.0f : -1.0f)));
        };
        slope(p_.roofFront, p_.ghFront, true);
        if (p_.backGlass)
            slope(p_.ghBack, p_.roofBack, false);
    }

    // Makes one closed tube per end, wrapped round the corners of the body, and then the grille
    // above the front one. It must run before Spots, which places lamps and plates from
    // bumperTop_.
    void Bumpers() {
        for (int end = 0; end < 2; ++end) {
            const bool front = end == 1;
            const float s = front ? 1.0f : -1.0f;
            const float tip = s_.L * 0.5f, inner = tip - 0.42f;
            const float zBase = s * (tip - Shape::kBumperOut);
            // Bottom already includes the edge rounding, which is taken off again so that the
            // bumper hangs from the unrounded underside. Clear of an arch this is the ride height
            // plus 9 cm: a ride height of 0.15 puts the bumper from 0.24 to 0.41.
            const float bottom = s_.Bottom(zBase) - s_.EdgeInset(zBase) + 0.02f;
            const float height = 0.17f, yc = bottom + height * 0.5f;
            bumperTop_[end] = bottom + height;
            SurfaceGrid g(12, 24, true);
            for (int r = 0; r < g.rows; ++r) {
                const float t = float(r) / float(g.rows - 1);
                const float z = s * Lerp(inner, tip, t);
                // The bumper reaches past the painted body, so the body's width is read no further
                // out than 2 mm before its end.
                const float zb = s * std::min(std::fabs(z), tip - Shape::kBumperOut - 0.002f);
                float hw = s_.HalfWidth(zb);
                const float grow = std::clamp((std::fabs(z) - inner) / 0.08f, 0.0f, 1.0f);
                // The very end rounds off over the last 4 cm.
                const float endIn = EndInset(0.04f, tip - std::fabs(z));
                // Over its first 8 cm the bumper grows from 1 cm inside the body's side to 1.5 cm
                // outside, so its inner edge emerges from the paint without a visible step. The
                // limit keeps it within the measured width.
                hw = std::min(hw - 0.01f + 0.025f * grow, s_.W * 0.5f) - endIn;
                const float c = height * 0.5f - endIn * 0.5f;
                for (int k = 0; k < g.cols; ++k) {
                    const float a = kTau * float(k) / float(g.cols);
                    const float ca = std::cos(a), sa = std::sin(a);
                    g.At(r, k) = {hw * std::copysign(std::pow(std::fabs(ca), 0.5f), ca),
                                  yc + c * std::copysign(std::pow(std::fabs(sa), 0.5f), sa), z};
                }
            }
            g.tints.assign(g.points.size(), kTrim);
            // Column 6 of 24 is a quarter turn, the top of the tube.
            WrapUVs(g, perimeter_, s_.L, 6);
            Mesh m;
            AddSurface(m, g, [yc](const Vec3& p) { return Vec3(p.x, p.y - yc, 0.0f); });
            std::vector<Vec3> loop;
            for (int k = 0; k < g.cols; ++k)
                loop.push_back(g.At(g.rows - 1, k));
            // Only the outer ring is capped; the inner one starts inside the body's sides.
            AddCap(m, loop, Vec3(0, 0, s), kTrim);
            Add(m, lower_);
        }
        // The grille between the headlamps.
        const float gy = (bumperTop_[1] + s_.Top(s_.L * 0.5f - 0.1f)) * 0.5f - 0.02f;
        // At least 30 cm wide, otherwise 0.9 of the half width, which is 45 % of the full width
        // there.
        const float gw = std::max(0.3f, s_.HalfWidth(s_.L * 0.5f - 0.05f) * 0.9f);
        // The depth is taken at the grille's outer edge, where the rounded nose lies furthest
        // back, so the corners do not float in front of the body. The face then stands 1 cm proud
        // of that point.
        const float gz = s_.EndZ(true, gw * 0.5f, gy);
        Mesh grille = BevelBox({gw, 0.10f, 0.05f}, {0, gy, gz - 0.015f}, 0.02f);
        Tint(grille, kTrim);
        Add(grille, lower_);
    }

    void Extras() {
        if (p_.bed) {
            // Walls round the bed: both sides, the tailgate and the cab's back.
            const float zBack = -s_.L * 0.5f + Shape::kBumperOut, zFront = s_.Z(p_.ghBack) - 0.01f;
            // On a pickup 1.8 m high the floor is at 0.828 and the rail at 1.08. The boxes below
            // reach from 4 cm under the floor, so they are sunk into the body, up to the rail.
            const float floor = p_.bedFloor * s_.H, rail = 0.60f * s_.H;
            const float t = 0.06f;
            for (float sx : {-1.0f, 1.0f}) {
                const float zm = (zBack + zFront) * 0.5f + 0.05f;
                const float x = sx * (s_.HalfWidth(zm) - t * 0.5f - 0.005f);
                Add(BevelBox({t, rail - floor + 0.04f, zFront - zBack - 0.12f},
                             {x, (floor + rail) * 0.5f - 0.02f, zm}, 0.02f),
                    lower_);
            }
            const float hwGate = s_.HalfWidth(zBack + 0.1f) - 0.04f;
            Add(BevelBox({2.0f * hwGate, rail - floor + 0.04f, t},
                         {0, (floor + rail) * 0.5f - 0.02f, zBack + t * 0.5f + 0.05f}, 0.02f),
                lower_);
        }
        if (p_.wing) {
            const float zw = -s_.L * 0.5f + 0.28f;
            const float deck = s_.Top(zw);
            const float hw = s_.HalfWidth(zw) - 0.06f;
            // The wing stands 14 cm above the deck unless that would pass the roof. At 3 cm below
            // the full height, half its 35 mm thickness still fits under the measured size.
            const float y = std::min(deck + 0.14f, s_.H - 0.03f);
            Mesh wing = BevelBox({2.0f * hw, 0.035f, 0.24f}, {0, y, zw}, 0.015f);
            Tint(wing, kTrim);
            Add(wing, lower_);
            for (float sx : {-1.0f, 1.0f}) {
                // Each stalk starts 2 cm below the deck and ends at the middle of the wing, so
                // both joints overlap.
                Mesh stalk = BevelBox({0.04f, y - deck + 0.02f, 0.10f},
                                      {sx * hw * 0.7f, (deck + y) * 0.5f - 0.01f, zw}, 0.01f);
                Tint(stalk, kTrim);
                Add(stalk, lower_);
            }
        }
    }

    // The corners of a box drawn on the lower body (lamps, plates) join its hull.
    void Corners(const Vec3& centre, const Vec3& size) {
        // The three bits of i choose the sign on x, y and z; i = 5 is +x, -y, +z. Only hull points
        // are added, nothing is drawn, so lamps that stand out from the paint are still enclosed
        // by the hull.
        const Vec3 h = size * 0.5f;
        for (int i = 0; i < 8; ++i)
            lower_.positions.push_back(
                centre + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }

    // A lamp's place: on the end at height y and half-offset x, its box half inside.
    BodySpot OnEnd(bool front, float x, float y, const Vec3& size) const {
        // The skin is sampled a quarter of the width outside the centre, where a rounded end lies
        // further back. The outer face ends 12 mm beyond that point; for a box 50 mm deep, 38 mm
        // stay inside.
        const float z = s_.EndZ(front, x + size.x * 0.25f, y);
        const float s = front ? 1.0f : -1.0f;
        return {{x, y, z - s * (size.z * 0.5f - 0.012f)}, size};
    }

    void Spots() {
        const float front = s_.L * 0.5f - 0.1f, back = -front;
        // The lamps go 10 cm below the bonnet's edge, but their centres stay at least 12 cm above
        // the bumper. Half of the large lamp is 5.5 cm high, which leaves 6.5 cm between them.
        const float headY = std::max(s_.Top(front) - 0.10f, bumperTop_[1] + 0.12f);
        // A pickup's tail lamps are placed from the bed's floor, 8 cm below it, so that they sit
        // under the tailgate.
        const float tailY = p_.bed ? p_.bedFloor * s_.H - 0.08f
                                   : std::max(s_.Top(back) - 0.11f, bumperTop_[0] + 0.12f);
        // Widths are read 20 cm in from the ends, and each lamp's x is counted inwards from there.
        // Only the right-hand lamp is stored; the loop below mirrors x to add the hull corners of
        // both.
        const float hwF = s_.HalfWidth(s_.L * 0.5f - 0.2f), hwB = s_.HalfWidth(-s_.L * 0.5f + 0.2f);
        // Two lamp sizes: the head and tail lamps, and the small ones.
        const Vec3 big{0.28f, 0.11f, 0.05f}, small{0.08f, 0.08f, 0.05f};
        out_.headLamp = OnEnd(true, hwF - 0.22f, headY, big);
        out_.frontIndicator = OnEnd(true, hwF - 0.04f, headY - 0.02f, small);
        out_.tailLamp = OnEnd(false, hwB - 0.18f, tailY, big);
        out_.rearIndicator = OnEnd(false, hwB - 0.035f, tailY, small);
        out_.reverseLamp = OnEnd(false, hwB - 0.38f, tailY - 0.02f, small);
        const Vec3 plate{0.52f, 0.12f, 0.012f};
        const float frontPlateY = bumperTop_[1] - 0.09f;
        const float backPlateY = std::max(bumperTop_[0] + 0.10f, tailY - 0.20f);
        // A plate's centre is where its text is; the plate lies just behind it, against the
        // body.
        out_.frontPlate = {{0, frontPlateY, s_.EndZ(true, 0.26f, frontPlateY) + 0.003f}, plate};
        out_.backPlate = {{0, backPlateY, s_.EndZ(false, 0.26f, backPlateY) - 0.003f}, plate};
        for (const BodySpot* spot : {&out_.headLamp, &out_.frontIndicator, &out_.tailLamp,
                                     &out_.rearIndicator, &out_.reverseLamp}) {
            for (float sx : {-1.0f, 1.0f}) {
                const Vec3 c(sx * spot->centre.x, spot->centre.y, spot->centre.z);
                Corners(c, spot->size);
            }
        }
        for (const BodySpot* spot : {&out_.frontPlate, &out_.backPlate}) {
            const float s = spot == &out_.frontPlate ? -1.0f : 1.0f;  // into the body
            Corners(spot->centre + Vec3(0, 0, s * (spot->size.z * 0.5f + 0.001f)), spot->size);
        }
    }

    // Arc length over the lower body's section at z from the top's centre line down the
    // left side to height y.
    float SideArc(float z, float y) const {
        // The half turn from the top down the left side is measured as 128 straight pieces. A
        // height below the section returns the full length to the bottom.
        constexpr int kSteps = 128;
        float arc = 0.0f;
        Vec3 prev = s_.Lower(z, kTau * 0.25f);
        for (int i = 1; i <= kSteps; ++i) {
            const Vec3 p = s_.Lower(z, kTau * 0.25f + kTau * 0.5f * float(i) / float(kSteps));
            const float step = glm::length(p - prev);
            if (p.y <= y) {
                // Takes only the share of the last piece that lies above y: for a piece from 0.80
                // down to 0.76 and y = 0.79, t is 0.25.
                const float t = (prev.y - y) / std::max(prev.y - p.y, 1e-6f);
                return arc + step * std::clamp(t, 0.0f, 1.0f);
            }
            arc += step;
            prev = p;
        }
        return arc;
    }

    // A door: the side of the lower body between its hinge and its back edge, a slab from
    // 10 mm inside the skin to 6 mm outside.
    void Doors() {
        const float hingeZ = s_.L * 0.12f;
        // On a 4 m car the door is 1.04 long and runs from z = 0.48 back to -0.56; from about 4.23
        // m on, the limit of 1.1 applies.
        const float len = std::min(1.1f, s_.L * 0.26f);
        const float z0 = hingeZ - len;
        const int rows = 10, heights = 8;
        auto yRange = [&](float z, float& lo, float& hi) {
            // The door starts where Lower's dark sill strip ends, 7 cm above the underside. The
            // two values must be changed together.
            lo = s_.Bottom(z) + 0.07f;
            hi = s_.Top(z) - 0.04f;
        };
        float midLo, midHi;
        yRange(hingeZ, midLo, midHi);
        const float hingeY = (midLo + midHi) * 0.5f;
        SurfaceGrid g(rows, 2 * heights, true);
        for (int r = 0; r < rows; ++r) {
            const float z = Lerp(z0, hingeZ, float(r) / float(rows - 1));
            float lo, hi;
            yRange(z, lo, hi);
            for (int k = 0; k < heights; ++k) {
                const float y = Lerp(lo, hi, float(k) / float(heights - 1));
                const float x = s_.SideX(z, y);
                // Columns 0 to 7 climb the outer face and 15 down to 8 climb the inner one, so the
                // closed ring runs up outside and down inside, with the top and bottom edges
                // formed where they meet.
                g.At(r, k) = {-(x + 0.006f), y, z};
                g.At(r, 2 * heights - 1 - k) = {-(x - 0.010f), y, z};
            }
        }
        // The body's own decal coordinates where the door lies on it.
        g.uvs.resize(g.points.size());
        // The formula is the one WrapUVs uses, with SideArc supplying the distance, so a decal
        // runs on from the body to the door. Inner and outer points at the same height share
        // coordinates.
        for (std::size_t i = 0; i < g.points.size(); ++i) {
            const Vec3& p = g.points[i];
            g.uvs[i] = {std::clamp(0.5f - SideArc(p.z, p.y) / perimeter_, 0.0f, 1.0f),
                        p.z / s_.L + 0.5f};
        }
        const Vec3 mid(-s_.W * 0.5f, hingeY, (z0 + hingeZ) * 0.5f);
        Mesh door;
        AddSurface(door, g, [this, mid](const Vec3& p) {
            // The limit is midway between the inner face, 10 mm in, and the outer one, 6 mm out,
            // so it tells which face a point belongs to. The rim part tilts the hint outwards near
            // the door's edges, and the tiny offset avoids normalising a zero vector.
            const float skin = s_.SideX(p.z, p.y) - 0.002f;
            const Vec3 rim = p - mid;
            return Vec3(std::fabs(p.x) > skin ? -1.0f : 1.0f, 0, 0) +
                   0.2f * glm::normalize(Vec3(0, rim.y, rim.z) + 1e-6f);
        });
        std::vector<Vec3> ends[2];
        for (int end = 0; end < 2; ++end) {
            const int r = end == 0 ? 0 : rows - 1;
            for (int c = 0; c < g.cols; ++c)
                ends[end].push_back(g.At(r, c));
            // The ring is open at the hinge and at the back edge; the caps close the slab there.
            AddCap(door, ends[end], Vec3(0, 0, end == 0 ? -1.0f : 1.0f), Color::White());
        }
        BakeOcclusion(door, 0.0f, 0.5f, 0.62f);
        // The copy keeps the closed position for the lower hull and must be taken before Translate
        // moves the door to its hinge.
        body_.doorLeftClosed = door;
        // The hinge lies on the outer face at the front edge, at half the door's height there. It
        // becomes the mesh's origin, so turning the mesh swings it about this point.
        const Vec3 hinge(-(s_.SideX(hingeZ, hingeY) + 0.006f), hingeY, hingeZ);
        Translate(door, -hinge);
        Mesh right = door;
        // Flips the door upside down about the hinge's height. A half turn round z then takes (x,
        // -y, z) to (-x, y, z), which is the mirror image of the left door.
        Transform(right, glm::scale(engine::Mat4(1.0f), Vec3(1, -1, 1)));
        for (Vec2& uv : right.uvs)
            uv.x = 1.0f - uv.x;  // the right side's half of the decal
        out_.doorLeft = std::move(door);
        out_.doorRight = std::move(right);
        out_.doorLeft.name = out_.doorRight.name = "CarDoor";
        out_.hingeLeft = hinge;
        out_.doorLength = len;
    }

    // Adds a part to the painted mesh and to the hull it belongs to.
    void Add(const Mesh& part, Mesh& hull) {
        body_.paint.Append(part, engine::Mat4(1.0f));
        hull.positions.insert(hull.positions.end(), part.positions.begin(), part.positions.end());
    }

    struct Work {
        Mesh paint, glass, doorLeftClosed;
        std::vector<Vec3> lowerHull, cabinHull;
    };
    // p_ must stay declared before s_: members are initialised in this order, and the constructor
    // hands p_ to the Shape.
    const StyleProfile& p_;
    CarMeasures m_;
    Shape s_;
    Work body_;
    CarBody out_;
    Mesh lower_, cabin_;  // positions only: the hulls' points
    float perimeter_ = 4.0f;
    // Index 0 is the tail and 1 the nose, as in the loop in Bumpers that sets them.
    float bumperTop_[2] = {0.4f, 0.4f};
};

}  // namespace

CarBody MakeCarBody(BodyStyle style, const CarMeasures& measures) {
    return Builder(style, measures).Build();
}

}  // namespace content::look
