/*
 * Holds a level layout that is edited piece by piece and turned into level data, level file text
 * and back. Spawn, bay and obstacles become turned rectangles seen from above, and the helpers for
 * overlap, containment and distance work on these. An edit tests the new value against the rest of
 * the draft first, and only then stores it and calls Changed, so a refusal leaves the draft as it
 * was. ToLevelData moves the layout into the spawn's frame, ToJson writes that result, and
 * FromLevelData rebuilds a draft through the same checks, with lot and bay set before the
 * obstacles.
 */
#include "content/editor/level_draft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "content/data/json_reader.h"

namespace content {
namespace {

// A rectangle on the lot: centre, half sizes along its own axes, and those axes.
struct Rect {
    engine::Vec2 centre;
    engine::Vec2 half;
    engine::Vec2 axisX, axisZ;  // unit vectors: its width and its length
};

// Exact for the right angles (the spawn turns by them only), so a layout turned round the
// spawn keeps its numbers.
void SinCos(float degrees, float& s, float& c) {
    // fmod keeps the sign of its input, so negative angles are lifted by a full turn: -90 becomes
    // 270 and gives s = -1, c = 0 exactly.
    const double d = std::fmod(double(degrees), 360.0);
    const double r = d < 0 ? d + 360.0 : d;
    if (r == 0.0) {
        s = 0, c = 1;
    } else if (r == 90.0) {
        s = 1, c = 0;
    } else if (r == 180.0) {
        s = 0, c = -1;
    } else if (r == 270.0) {
        s = -1, c = 0;
    } else {
        // The general case carries rounding, so sine and cosine here come out near, not exactly
        // at, round values; SetSpawn relies on that difference to tell right angles from the rest.
        const double rad = r * 3.14159265358979323846 / 180.0;
        s = float(std::sin(rad)), c = float(std::cos(rad));
    }
}

// Yaw turns +Z towards +X: the local x axis is (cos, -sin), the local z axis (sin, cos).
Rect MakeRect(const DraftPose& p, engine::Vec2 size) {
    // At yaw 90, s is 1 and c is 0, so the width axis is (0, -1) and the length axis (1, 0): a 2.6
    // by 5.4 space then reaches 2.7 m to each side along x.
    float s, c;
    SinCos(p.yaw, s, c);
    return {{p.x, p.z}, size * 0.5f, {c, -s}, {s, c}};
}

// The corners go round the rectangle in order, starting at the one on the negative side of both
// its axes.
std::array<engine::Vec2, 4> Corners(const Rect& r) {
    const engine::Vec2 x = r.axisX * r.half.x, z = r.axisZ * r.half.y;
    return {r.centre - x - z, r.centre + x - z, r.centre + x + z, r.centre - x + z};
}

// Separating axes: the rectangles overlap (touching edges do not count).
bool Overlap(const Rect& a, const Rect& b) {
    // Two rectangles are apart exactly when a gap shows along one of their own side directions, so
    // testing these axes is enough at any pair of yaws.
    const engine::Vec2 d = b.centre - a.centre;
    for (const engine::Vec2& axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
        auto reach = [&](const Rect& r) {
            // Half the length of the rectangle's shadow on the axis, found by adding what each
            // half side contributes.
            return r.half.x * std::abs(glm::dot(r.axisX, axis)) +
                   r.half.y * std::abs(glm::dot(r.axisZ, axis));
        };
        // The centres are at least as far apart as the two half shadows together, so there is a
        // gap. The 0.1 mm allowance lets pieces placed edge to edge count as apart despite
        // rounding.
        if (std::abs(glm::dot(d, axis)) >= reach(a) + reach(b) - 1e-4f)
            return false;
    }
    return true;
}

// Points on the edge count as inside, unlike in Overlap, so a point on a shared edge belongs to
// both rectangles.
bool Contains(const Rect& r, engine::Vec2 p) {
    const engine::Vec2 d = p - r.centre;
    return std::abs(glm::dot(d, r.axisX)) <= r.half.x && std::abs(glm::dot(d, r.axisZ)) <= r.half.y;
}

// Metres from p to the rectangle (0 inside).
float Distance(const Rect& r, engine::Vec2 p) {
    // Measured in the rectangle's own axes: ox and oz are how far p lies beyond each pair of
    // sides. With half sides 1 and 2 and p at (4, 6) from the centre, they are 3 and 4, so the
    // distance is 5.
    const engine::Vec2 d = p - r.centre;
    const float ox = std::max(0.0f, std::abs(glm::dot(d, r.axisX)) - r.half.x);
    const float oz = std::max(0.0f, std::abs(glm::dot(d, r.axisZ)) - r.half.y);
    return std::sqrt(ox * ox + oz * oz);
}

// The lot is square to the axes, so a rectangle lies inside when its corners do. The 0.1 mm
// allowance keeps a piece standing right against the fence from being refused through rounding.
bool InsideLot(const Rect& r, engine::Vec2 lo, engine::Vec2 hi) {
    for (const engine::Vec2& c : Corners(r))
        if (c.x < lo.x - 1e-4f || c.x > hi.x + 1e-4f || c.y < lo.y - 1e-4f || c.y > hi.y + 1e-4f)
            return false;
    return true;
}

// What an obstacle covers on the ground, in its own frame: every box it is hit by, and
// the part that moves wherever it goes (a sliding panel's open place too).
Rect LocalFootprint(const ObstacleKind& kind, const engine::Vec3& size) {
    // The bounds start inside out, so the first box added replaces both.
    engine::Vec2 lo(1e9f), hi(-1e9f);
    // Only x and z are used: a box high above the ground covers as much of the lot as one standing
    // on it.
    auto add = [&](const ObstacleBox& b, engine::Vec3 shift) {
        const engine::Vec2 c(b.centre.x + shift.x, b.centre.z + shift.z);
        const engine::Vec2 h(b.size.x * 0.5f, b.size.z * 0.5f);
        lo = glm::min(lo, c - h);
        hi = glm::max(hi, c + h);
    };
    // A kind without a box list is hit as one solid block of its whole size.
    if (kind.boxes) {
        for (const ObstacleBox& b : kind.boxes(size))
            add(b, engine::Vec3(0.0f));
    } else {
        add({size, {0, size.y * 0.5f, 0}}, engine::Vec3(0.0f));
    }
    if (const ObstacleMotion* m = kind.motion) {
        // The moving boxes are given relative to the motion's origin, so they are shifted by it
        // into the obstacle's frame.
        const engine::Vec3 origin = m->origin(size);
        for (const ObstacleBox& b : m->boxes(size)) {
            add(b, origin);
            // A sliding panel also opens by its width plus 0.3 m towards -x: with a width of 4 m
            // the second box lies 4.3 m to that side. The bounds then span both places and the
            // path between them.
            if (m->how == ObstacleMotion::How::Slide)
                add(b, origin - engine::Vec3(size.x + 0.3f, 0, 0));
        }
    }
    // The centre need not be the obstacle's own origin, for example when a panel slides out to one
    // side; FootprintOf has to carry this offset along.
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f, {1, 0}, {0, 1}};
}

Rect FootprintOf(const DraftObstacle& o) {
    const Rect local = LocalFootprint(*o.kind, o.size);
    Rect r = MakeRect(o.pose, local.half * 2.0f);
    // The offset of the local centre turns with the obstacle. At yaw 90 a local centre of (-2, 0)
    // moves the footprint 2 m along +z from the pose.
    r.centre += r.axisX * local.centre.x + r.axisZ * local.centre.y;
    return r;
}

// Needed ahead of the geometry: a NaN corner fails none of the comparisons in InsideLot and would
// count as lying inside the lot.
bool Finite(const DraftPose& p) {
    return std::isfinite(p.x) && std::isfinite(p.z) && std::isfinite(p.yaw);
}

// A yaw within (-180, 180].
float Wrapped(float yaw) {
    // fmod leaves a value between -360 and 360, so one correction is enough: 270 becomes -90, and
    // -180 becomes 180, which gives each direction a single number.
    float y = float(std::fmod(double(yaw), 360.0));
    if (y > 180.0f)
        y -= 360.0f;
    if (y <= -180.0f)
        y += 360.0f;
    return y;
}

// The shortest decimal that reads back as the same float, as a double: level files then
// say 0.3, not 0.30000001192092896.
// (printf with rising precision rather than std::to_chars: the browser build's C++ library
// has no floating-point to_chars.)
double Tidy(float v) {
    // The fewest significant digits that read back as v (the browser build's library has
    // no floating-point to_chars).
    char buf[32];
    // Nine significant digits bring back any finite float, so the loop ends with a match at the
    // latest there. For 22 one digit gives 20, which is wrong, and two digits give 22.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v)
            break;
    }
    // Parsing the short text as a double, rather than widening v, is what lets the JSON writer
    // print the short form again.
    return std::strtod(buf, nullptr);
}

// Values go through Tidy one by one, so arrays in the file are as short as single numbers.
nlohmann::ordered_json Arr(std::initializer_list<float> values) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (float v : values)
        a.push_back(Tidy(v));
    return a;
}

// The index is the present place in the list, so the same obstacle can be named with a lower
// number after a Remove.
std::string Name(const DraftObstacle& o, int index) {
    return std::string(o.kind->name) + " (obstacle " + std::to_string(index) + ")";
}

// Why `space`, kept for `what` ("the spawn", "the bay"), cannot be there: on `other`
// (`otherWhat`) or on one of `obstacles`; empty when it is clear of them.
std::optional<std::string> Clash(const Rect& space, const char* what, const Rect& other,
                                 const char* otherWhat,
                                 const std::vector<DraftObstacle>& obstacles) {
    if (Overlap(space, other))
        return std::string(what) + " must not overlap " + otherWhat;
    // The first obstacle in list order that overlaps is the one named; further ones show up only
    // once that one is out of the way.
    for (std::size_t i = 0; i < obstacles.size(); ++i)
        if (Overlap(space, FootprintOf(obstacles[i])))
            return std::string(what) + " must not overlap the " + Name(obstacles[i], int(i));
    return std::nullopt;
}

std::optional<std::string> Printable(std::string_view text, std::size_t maxLength,
                                     std::size_t minLength, const char* what) {
    // Lengths count bytes. Since only 0x20 to 0x7e passes below, bytes and characters are the same
    // for accepted text; line breaks, tabs and UTF-8 letters beyond ASCII are refused.
    if (text.size() < minLength || text.size() > maxLength)
        return std::string(what) + " must be " + std::to_string(minLength) + " to " +
               std::to_string(maxLength) + " characters";
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7e)
            return std::string(what) + " may hold printable characters only";
    return std::nullopt;
}

}  // namespace

LevelDraft::LevelDraft() = default;

std::optional<std::string> LevelDraft::SetTitle(std::string_view title) {
    if (auto e = Printable(title, kMaxTitleLength, 1, "a title"))
        return e;
    title_ = std::string(title);
    Changed();
    return std::nullopt;
}

// Unlike the title, a hint may be empty.
std::optional<std::string> LevelDraft::SetHint(std::string_view hint) {
    if (auto e = Printable(hint, kMaxHintLength, 0, "a hint"))
        return e;
    hint_ = std::string(hint);
    Changed();
    return std::nullopt;
}

// A value outside the enum is dropped without a reason, and revision() stays the same.
void LevelDraft::SetSetting(LevelSetting setting) {
    if (int(setting) < 0 || int(setting) >= kLevelSettingCount)
        return;
    setting_ = setting;
    Changed();
}

std::optional<std::string> LevelDraft::SetLot(engine::Vec2 min, engine::Vec2 max) {
    // This has to come before the side test, because a NaN side is neither too small nor too large
    // and would pass it.
    if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) ||
        !std::isfinite(max.y))
        return std::string("the lot's corners must be numbers");
    // Corners given the wrong way round make a negative side, which the minimum refuses.
    const engine::Vec2 side = max - min;
    if (side.x < kMinLotSide || side.y < kMinLotSide || side.x > kMaxLotSide ||
        side.y > kMaxLotSide)
        return "the lot must be " + std::to_string(int(kMinLotSide)) + " to " +
               std::to_string(int(kMaxLotSide)) + " m on each side, with max beyond min";
    // The contents keep their positions when the lot changes, so each of them must still fit the
    // new corners; nothing is moved to make room.
    if (!InsideLot(MakeRect(spawn_, kSpawnSpace), min, max))
        return std::string("the spawn would be outside the lot");
    if (!InsideLot(MakeRect(bay_, baySize_), min, max))
        return std::string("the bay would be outside the lot");
    for (std::size_t i = 0; i < obstacles_.size(); ++i)
        if (!InsideLot(FootprintOf(obstacles_[i]), min, max))
            return "the " + Name(obstacles_[i], int(i)) + " would be outside the lot";
    lotMin_ = min;
    lotMax_ = max;
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::SetSpawn(const DraftPose& pose) {
    if (!Finite(pose))
        return std::string("the spawn's position and yaw must be numbers");
    float s, c;
    SinCos(pose.yaw, s, c);
    // SinCos gives an exact zero at right angles, so this accepts -90 or 450 as well as 90, and
    // refuses 45, where neither value is zero.
    if (std::abs(s) != 0.0f && std::abs(c) != 0.0f)
        return std::string("the car starts square to the lot: its yaw must be 0, 90, 180 or 270");
    DraftPose p = pose;
    // The stored yaw is the wrapped one: a spawn set to 270 reads back as -90.
    p.yaw = Wrapped(pose.yaw);
    const Rect space = MakeRect(p, kSpawnSpace);
    if (!InsideLot(space, lotMin_, lotMax_))
        return std::string("the spawn must lie inside the lot with room for the car");
    if (auto clash = Clash(space, "the spawn", MakeRect(bay_, baySize_), "the bay", obstacles_))
        return clash;
    spawn_ = p;
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::SetBay(const DraftPose& pose) {
    if (!Finite(pose))
        return std::string("the bay's position and yaw must be numbers");
    DraftPose p = pose;
    p.yaw = Wrapped(pose.yaw);
    // The bay may stand at any yaw; only the spawn is tied to right angles.
    const Rect bay = MakeRect(p, baySize_);
    if (!InsideLot(bay, lotMin_, lotMax_))
        return std::string("the bay must lie inside the lot");
    if (auto clash = Clash(bay, "the bay", MakeRect(spawn_, kSpawnSpace), "the spawn", obstacles_))
        return clash;
    bay_ = p;
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::SetBaySize(engine::Vec2 size) {
    // Written as a negated range so that a NaN side is refused too.
    if (!(size.x >= kMinBay.x && size.x <= kMaxBay.x && size.y >= kMinBay.y && size.y <= kMaxBay.y))
        return "a bay is 2.2 to 8 m wide and 4.6 to 12 m long";
    // The bay grows or shrinks about its centre, so a larger size can run into the fence, the
    // spawn or an obstacle though the pose stays the same.
    const Rect bay = MakeRect(bay_, size);
    if (!InsideLot(bay, lotMin_, lotMax_))
        return std::string("the bay must lie inside the lot");
    if (auto clash = Clash(bay, "the bay", MakeRect(spawn_, kSpawnSpace), "the spawn", obstacles_))
        return clash;
    baySize_ = size;
    // Keeps the finish at least 0.3 m from either end of the new bay. Shrinking the length to 4.6
    // m leaves 2.0 m each way, so a finish at 2.1 moves to 2.0; growing the bay again does not
    // bring it back.
    finishAlong_ = std::clamp(finishAlong_, -size.y * 0.5f + 0.3f, size.y * 0.5f - 0.3f);
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::SetFinishAlong(float along) {
    // The finish may go up to 0.3 m short of either end: a 6 m bay allows 2.7 m from the centre.
    const float reach = baySize_.y * 0.5f - 0.3f;
    // The negated test refuses NaN as well. The message builds the limit from whole tenths, so 2.7
    // prints as "2.7" and not with the six decimals of std::to_string.
    if (!(std::abs(along) <= reach))
        return "the finish must lie within the bay: at most " +
               std::to_string(int(reach * 10.0f + 0.5f) / 10) + "." +
               std::to_string(int(reach * 10.0f + 0.5f) % 10) + " m from its centre";
    finishAlong_ = along;
    Changed();
    return std::nullopt;
}

// The shared test behind Place, Move, Rotate and Resize. It compares the obstacle with the lot,
// the spawn's space and the bay but not with other obstacles, so those may overlap one another.
std::optional<std::string> LevelDraft::Fits(const DraftObstacle& o, int ignore) const {
    (void)ignore;
    if (!Finite(o.pose))
        return std::string("an obstacle's position and yaw must be numbers");
    const engine::Vec3& s = o.size;
    // The lower limit is exclusive and the upper inclusive: a side of exactly 1 cm is refused, one
    // of 40 m accepted. The footprint is built only after this.
    if (!(std::min({s.x, s.y, s.z}) > 0.01f && std::max({s.x, s.y, s.z}) <= kMaxObstacleSide))
        return "every side of an obstacle must be over 1 cm and at most " +
               std::to_string(int(kMaxObstacleSide)) + " m";
    const Rect r = FootprintOf(o);
    if (!InsideLot(r, lotMin_, lotMax_))
        return "the " + std::string(o.kind->name) + " must lie wholly inside the lot";
    if (Overlap(r, MakeRect(spawn_, kSpawnSpace)))
        return "the " + std::string(o.kind->name) + " must not overlap the spawn";
    if (Overlap(r, MakeRect(bay_, baySize_)))
        return "the " + std::string(o.kind->name) + " must not overlap the bay";
    return std::nullopt;
}

std::optional<std::string> LevelDraft::Place(std::string_view kind, const DraftPose& pose,
                                             std::optional<engine::Vec3> size, int* index) {
    const ObstacleKind* k = FindObstacleKind(kind);
    if (!k)
        return "unknown kind \"" + std::string(kind) + "\" (" + ObstacleKindNames() + ")";
    if (int(obstacles_.size()) >= kMaxObstacles)
        return "a level holds at most " + std::to_string(kMaxObstacles) + " obstacles";
    DraftObstacle o;
    o.kind = k;
    o.pose = pose;
    // A yaw that is not finite is passed on as it is, and Fits refuses it with the reason.
    o.pose.yaw = std::isfinite(pose.yaw) ? Wrapped(pose.yaw) : pose.yaw;
    o.size = size.value_or(k->defaultSize);
    o.color = k->defaultColor;
    if (auto e = Fits(o, -1))
        return e;
    obstacles_.push_back(o);
    // Written only on success; after a refusal the caller's variable keeps its old value.
    if (index)
        *index = int(obstacles_.size()) - 1;
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::Move(int index, float x, float z) {
    if (index < 0 || index >= int(obstacles_.size()))
        return "there is no obstacle " + std::to_string(index);
    // The change is made on a copy, which replaces the original only once Fits accepts it. Yaw,
    // size, colour and cycle are carried over.
    DraftObstacle o = obstacles_[std::size_t(index)];
    o.pose.x = x;
    o.pose.z = z;
    if (auto e = Fits(o, index))
        return e;
    obstacles_[std::size_t(index)] = o;
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::Rotate(int index, float yaw) {
    if (index < 0 || index >= int(obstacles_.size()))
        return "there is no obstacle " + std::to_string(index);
    // Turning can be refused though the position stays: a long obstacle near the fence may reach
    // across it, and an off-centre footprint swings round the pose.
    DraftObstacle o = obstacles_[std::size_t(index)];
    o.pose.yaw = std::isfinite(yaw) ? Wrapped(yaw) : yaw;
    if (auto e = Fits(o, index))
        return e;
    obstacles_[std::size_t(index)] = o;
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::Resize(int index, engine::Vec3 size) {
    if (index < 0 || index >= int(obstacles_.size()))
        return "there is no obstacle " + std::to_string(index);
    DraftObstacle o = obstacles_[std::size_t(index)];
    // The pose stays, and the footprint is worked out anew from the new size, including the reach
    // of a sliding part.
    o.size = size;
    if (auto e = Fits(o, index))
        return e;
    obstacles_[std::size_t(index)] = o;
    Changed();
    return std::nullopt;
}

std::optional<std::string> LevelDraft::Remove(int index) {
    if (index < 0 || index >= int(obstacles_.size()))
        return "there is no obstacle " + std::to_string(index);
    // Taking an obstacle away cannot break a limit, so no fit test follows. Indices kept by a
    // caller are out of date from here on if they point past the removed one.
    obstacles_.erase(obstacles_.begin() + index);
    Changed();
    return std::nullopt;
}

int LevelDraft::ObstacleAt(float x, float z) const {
    // Runs from the end so that the last placed wins. The test uses the whole footprint, so a
    // point in a gap between an obstacle's boxes, or where its panel slides to, also hits it.
    for (int i = int(obstacles_.size()) - 1; i >= 0; --i)
        if (Contains(FootprintOf(obstacles_[std::size_t(i)]), {x, z}))
            return i;
    return -1;
}

DraftPick LevelDraft::PickAt(float x, float z) const {
    if (const int i = ObstacleAt(x, z); i >= 0)
        return {DraftPick::What::Obstacle, i};
    // Bay and spawn can touch, and a point on their shared edge goes to the bay because it is
    // asked first.
    if (Contains(MakeRect(bay_, baySize_), {x, z}))
        return {DraftPick::What::Bay, -1};
    if (Contains(MakeRect(spawn_, kSpawnSpace), {x, z}))
        return {DraftPick::What::Spawn, -1};
    return {};
}

int LevelDraft::NearestObstacle(float x, float z) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < int(obstacles_.size()); ++i) {
        const float d = Distance(FootprintOf(obstacles_[std::size_t(i)]), {x, z});
        // Only a strictly smaller distance replaces the best, so ties go to the earlier obstacle.
        // For a point inside two footprints, both at 0, this gives the first placed, where
        // ObstacleAt gives the last.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

float LevelDraft::DistanceTo(int index, float x, float z) const {
    // An unknown index answers with a distance far beyond any lot instead of failing.
    if (index < 0 || index >= int(obstacles_.size()))
        return 1e9f;
    return Distance(FootprintOf(obstacles_[std::size_t(index)]), {x, z});
}

LevelData LevelDraft::ToLevelData() const {
    // Into the spawn's frame: the car starts at the origin facing +Z.
    float s, c;
    SinCos(spawn_.yaw, s, c);
    // Moves the spawn to the origin and turns by minus its yaw. With the spawn at (2, 3) facing +X
    // (yaw 90), the point (7, 3), 5 m ahead of the car, becomes (0, 5).
    auto place = [&](float x, float z) {
        const float dx = x - spawn_.x, dz = z - spawn_.z;
        return engine::Vec2(dx * c - dz * s, dx * s + dz * c);
    };
    LevelData level;
    level.file = "editor draft";
    level.title = title_;
    level.hint = hint_;
    level.par = par_;
    level.setting = setting_;
    // Turning can swap which corner is the lower one, so the bounds are sorted again. For a spawn
    // at the origin with yaw 90, (-10, -8) and (10, 32) become (8, -10) and (-32, 10), giving a
    // lot from (-32, -10) to (8, 10).
    const engine::Vec2 a = place(lotMin_.x, lotMin_.y), b = place(lotMax_.x, lotMax_.y);
    level.lotMin = glm::min(a, b);
    level.lotMax = glm::max(a, b);
    // The finish stands at the bay's head; the bay's centre lies behind it.
    float bs, bc;
    SinCos(bay_.yaw, bs, bc);
    // The finish is set off from the bay's centre along the bay's length axis: a bay at (0, 22)
    // with yaw 0 and 2.1 m along puts it at z = 24.1.
    const engine::Vec2 finish = place(bay_.x + bs * finishAlong_, bay_.z + bc * finishAlong_);
    // The position is the middle of the trigger, so half its height makes it stand on the ground;
    // FromLevelData insists on the same.
    level.finishPosition = {finish.x, finishSize_.y * 0.5f, finish.y};
    level.finishYaw = Wrapped(bay_.yaw - spawn_.yaw);
    level.finishSize = finishSize_;
    level.finishBay = baySize_;
    // The offset leads from the finish back to the bay's centre, hence the minus sign: -2.1 for a
    // finish 2.1 m ahead.
    level.finishBayOffset = {0.0f, -finishAlong_};
    for (const DraftObstacle& o : obstacles_) {
        ObstacleData d;
        d.kind = o.kind;
        const engine::Vec2 p = place(o.pose.x, o.pose.z);
        d.position = {p.x, 0.0f, p.y};
        d.yaw = Wrapped(o.pose.yaw - spawn_.yaw);
        d.size = o.size;
        d.color = o.color;
        d.cycle = o.cycle;
        level.obstacles.push_back(d);
    }
    return level;
}

std::string LevelDraft::ToJson() const {
    // The text holds the layout in the spawn's frame. A draft read back from it therefore has its
    // spawn at the origin facing +Z, whatever the saved draft had.
    const LevelData level = ToLevelData();
    nlohmann::ordered_json doc;
    doc["title"] = level.title;
    doc["hint"] = level.hint;
    doc["par"] = level.par;
    doc["setting"] = SettingName(level.setting);
    doc["lot"] = {{"min", Arr({level.lotMin.x, level.lotMin.y})},
                  {"max", Arr({level.lotMax.x, level.lotMax.y})}};
    doc["finish"] = {
        {"position", Arr({level.finishPosition.x, level.finishPosition.y, level.finishPosition.z})},
        {"yaw", Tidy(level.finishYaw)},
        {"size", Arr({level.finishSize.x, level.finishSize.y, level.finishSize.z})},
        {"bay", Arr({level.finishBay.x, level.finishBay.y})},
        {"bayOffset", Arr({level.finishBayOffset.x, level.finishBayOffset.y})}};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ObstacleData& o : level.obstacles) {
        nlohmann::ordered_json j;
        j["kind"] = o.kind->name;
        j["position"] = Arr({o.position.x, o.position.y, o.position.z});
        // From here on a key is written only when its value differs from the default, which keeps
        // the entry short; a missing key stands for that default.
        if (o.yaw != 0.0f)
            j["yaw"] = Tidy(o.yaw);
        if (o.size != o.kind->defaultSize)
            j["size"] = Arr({o.size.x, o.size.y, o.size.z});
        if (o.color != o.kind->defaultColor) {
            j["color"] = Arr({o.color.r, o.color.g, o.color.b});
            // The fourth colour number is added only for a colour that is not fully opaque.
            if (o.color.a != 1.0f)
                j["color"].push_back(Tidy(o.color.a));
        }
        if (o.kind->motion) {
            // A default-made cycle serves as the measure, so changing the defaults of MotionCycle
            // changes what files without these keys mean.
            const MotionCycle standard;
            if (o.cycle.closed != standard.closed)
                j["closed"] = Tidy(o.cycle.closed);
            if (o.cycle.move != standard.move)
                j["move"] = Tidy(o.cycle.move);
            if (o.cycle.open != standard.open)
                j["open"] = Tidy(o.cycle.open);
            if (o.cycle.offset != standard.offset)
                j["offset"] = Tidy(o.cycle.offset);
        }
        list.push_back(std::move(j));
    }
    doc["obstacles"] = std::move(list);
    return doc.dump(2) + "\n";
}

std::string LevelDraft::LayoutJson() const {
    // Works on a copy with fixed words and par, so drafts that differ only in title, hint or par
    // give the same text and can be compared by it.
    LevelDraft layout = *this;
    layout.title_ = "-";
    layout.hint_.clear();
    layout.par_ = 60;
    return layout.ToJson();
}

LevelDraft LevelDraft::FromLevelData(const LevelData& level) {
    // Throws, so the code after a failed test does not run and no half-built draft is returned.
    auto fail = [&](const std::string& what) -> void { throw DataError(level.file + ": " + what); };
    if (!level.stages.empty() || !level.decks.empty() || !level.ramps.empty())
        fail("the editor places no stages, decks or ramps");
    if (level.finishBayOffset.x != 0.0f)
        fail("finish.bayOffset: the editor's bays lie straight behind their finish");
    LevelDraft d;
    // Turns the reason an edit returns into a DataError that names the field.
    auto check = [&](std::optional<std::string> e, const std::string& field) {
        if (e)
            fail(field + ": " + *e);
    };
    // The draft's limits are checked piece by piece; the lot goes first with nothing in it.
    d.obstacles_.clear();
    d.spawn_ = {};
    // A bay far outside any lot would refuse the lot: put it in afterwards.
    d.bay_ = {};
    d.baySize_ = {0.0f, 0.0f};
    if (auto e = Printable(level.title, kMaxTitleLength, 1, "a title"))
        fail("title: " + *e);
    if (auto e = Printable(level.hint, kMaxHintLength, 0, "a hint"))
        fail("hint: " + *e);
    d.title_ = level.title;
    d.hint_ = level.hint;
    // A par outside 5 to 900 seconds is pulled to the nearer limit rather than refused.
    d.SetPar(level.par);
    d.setting_ = level.setting;
    {
        const engine::Vec2 side = level.lotMax - level.lotMin;
        if (side.x < kMinLotSide || side.y < kMinLotSide || side.x > kMaxLotSide ||
            side.y > kMaxLotSide)
            fail("lot: the editor's lots are 8 to 80 m on each side");
        d.lotMin_ = level.lotMin;
        d.lotMax_ = level.lotMax;
    }
    // Level data starts the car at its origin, so the spawn's space must fit around that point: at
    // least 1.3 m to each side and 2.7 m ahead and behind.
    if (!InsideLot(MakeRect(d.spawn_, kSpawnSpace), d.lotMin_, d.lotMax_))
        fail("lot: no room for the car's start at the origin");
    d.finishSize_ = level.finishSize;
    // Undoes the sign change made in ToLevelData: an offset of -2.1 becomes 2.1 m along.
    d.finishAlong_ = -level.finishBayOffset.y;
    float s, c;
    SinCos(level.finishYaw, s, c);
    // The bay's centre: bayOffset in the finish's frame.
    const DraftPose bay{level.finishPosition.x + s * level.finishBayOffset.y,
                        level.finishPosition.z + c * level.finishBayOffset.y, level.finishYaw};
    // One millimetre of play allows for rounding in the file's decimals.
    if (std::abs(level.finishPosition.y - level.finishSize.y * 0.5f) > 1e-3f)
        fail("finish.position: the editor's finish stands on the ground");
    {
        const engine::Vec2 size = level.finishBay;
        if (!(size.x >= kMinBay.x && size.x <= kMaxBay.x && size.y >= kMinBay.y &&
              size.y <= kMaxBay.y))
            fail("finish.bay: a bay is 2.2 to 8 m wide and 4.6 to 12 m long");
        // Has to be stored before SetBay below, which tests the bay's rectangle using this size.
        d.baySize_ = size;
    }
    if (std::abs(d.finishAlong_) > d.baySize_.y * 0.5f - 0.3f + 1e-4f)
        fail("finish.bayOffset: the finish must lie within the bay");
    // The bay goes in before the obstacles, so that Place can test each of them against its final
    // position.
    check(d.SetBay(bay), "finish");
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const ObstacleData& o = level.obstacles[i];
        const std::string field = "obstacles[" + std::to_string(i) + "]";
        if (o.position.y != 0.0f)
            fail(field + ".position: the editor's obstacles stand on the ground");
        int index = -1;
        // Place appends, so obstacles keep the level's order. A refusal throws inside check, which
        // means index is valid on the lines after it.
        check(d.Place(o.kind->name, {o.position.x, o.position.z, o.yaw}, o.size, &index), field);
        // Place gives the kind's colour and a default cycle, so the level's own values are put in
        // afterwards.
        d.obstacles_[std::size_t(index)].color = o.color;
        d.obstacles_[std::size_t(index)].cycle = o.cycle;
    }
    // The edits used to build the draft have counted up; a freshly read draft starts at 0 like a
    // new one.
    d.revision_ = 0;
    return d;
}

LevelDraft LevelDraft::FromJson(std::string_view text, const std::string& file) {
    return FromLevelData(ParseLevel(text, file));
}

std::optional<std::string> CheckLevelName(std::string_view name) {
    constexpr std::size_t kMaxName = 32;
    // The test for an empty name must come first, since front() below needs at least one
    // character.
    if (name.empty() || name.size() > kMaxName)
        return "a level's name is 1 to " + std::to_string(kMaxName) + " characters";
    // Plain ASCII ranges rather than std::isalnum, so the answer does not depend on the locale.
    // Dots and slashes fail the loop below, and a leading '-' or '_' fails the first-character
    // test.
    auto alnum = [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    };
    if (!alnum(name.front()))
        return std::string("a level's name starts with a letter or a digit");
    for (char ch : name)
        if (!alnum(ch) && ch != '-' && ch != '_')
            return std::string("a level's name may hold letters, digits, '-' and '_' only");
    return std::nullopt;
}

}  // namespace content
