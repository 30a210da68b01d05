/*
 * Reads a level's colliders and ramps into plain lists and answers the planner's questions about
 * one floor height. Read sorts what it finds into the finish, stages, movers, obstacles and
 * surfaces, with the outlines as they stand at that moment. BlockersOn then gives what a car must
 * keep clear of on a floor, GatesOn the movers whose motion crosses it, and AreaOn the rectangle
 * to search, cut down by the blockers passed to it. The results are a snapshot, while the finish,
 * stages and movers also keep pointers to the live components, which must outlive their use.
 */
#include "game/autopilot/level_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "game/autopilot/car_model.h"
#include "game/autopilot/collider_outline.h"
#include "game/level/finish_point.h"
#include "game/level/moving_obstacle.h"
#include "game/level/ramp.h"
#include "game/level/stage_hit.h"

namespace game {
namespace {

using engine::Vec2;

// Depth of the drop beyond an open floor edge, as a blocker, metres.
constexpr float kDropDepth = 1.0f;
// Floor edges are tested for a neighbouring floor in pieces of this length, metres.
constexpr float kEdgePiece = 0.25f;

}  // namespace

// Uses the forward direction's X and Z for the heading, so height and tilt do not enter the pose.
PlanPose PoseOf(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    const engine::Vec3 f = t.forward();
    return {p.x, p.z, YawOf({f.x, f.z})};
}

LevelMap LevelMap::Read(const engine::GameObject& levelRoot) {
    LevelMap map;
    std::vector<engine::Collider*> colliders;
    levelRoot.GetComponentsInChildren(colliders);
    for (engine::Collider* c : colliders) {
        engine::GameObject& o = c->gameObject();
        // Triggers are handled here and never become obstacles or surfaces; one with neither a
        // finish nor a stage component is passed over.
        if (c->isTrigger()) {
            if (auto* point = o.GetComponent<FinishPoint>()) {
                Finish f;
                f.trigger = ColliderOutline(*c);
                f.pose = PoseOf(o.transform());
                if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
                    // World size without the sign of a mirrored scale: a box of 3 x 2 x 6 at scale
                    // 1 gives half sizes 1.5 and 3.
                    const engine::Vec3 size = box->size() * glm::abs(o.transform().lossyScale());
                    f.halfWidth = size.x * 0.5f;
                    f.halfLength = size.z * 0.5f;
                } else {
                    // Other shapes have no width and length to read, so half the bounding radius
                    // serves for both.
                    f.halfWidth = f.halfLength = f.trigger.radius() * 0.5f;
                }
                engine::Transform* left = o.transform().Find("BayLeft");
                engine::Transform* right = o.transform().Find("BayRight");
                // The bay's middle needs both markers and is in the trigger's local frame: x of
                // -1.2 and 1.4 gives 0.1. Otherwise `bay` keeps its default.
                if (left && right) {
                    const engine::Vec3 l = left->localPosition(), r = right->localPosition();
                    f.bay = Vec2((l.x + r.x) * 0.5f, (l.z + r.z) * 0.5f);
                }
                f.point = point;
                // With several finish triggers the last one found stays.
                map.finish_ = std::move(f);
            } else if (auto* hit = o.GetComponent<StageHit>()) {
                Stage s;
                s.zone = ColliderOutline(*c);
                s.pose = PoseOf(o.transform());
                s.trigger = hit;
                if (auto* animator = o.GetComponent<engine::Animator>()) {
                    s.motion = animator;
                    s.started = animator->enabled();
                    s.finished = animator->finished();
                    // Turn and rise are the last key minus the first, so a single key gives zero
                    // for both. Keys from 0 to 90 degrees give about 1.57 radians.
                    if (animator->clip && !animator->clip->keys.empty()) {
                        const auto& first = animator->clip->keys.front();
                        const auto& last = animator->clip->keys.back();
                        s.turnRadians = glm::radians(last.localEuler.y - first.localEuler.y);
                        s.rise = last.localPosition.y - first.localPosition.y;
                    }
                }
                // Provisional: the object's own height stands when no solid collider is found
                // under the zone at the end of Read.
                s.platformTop = o.transform().position().y;
                map.stages_.push_back(std::move(s));
            }
            continue;
        }
        if (MovingObstacle* motion = o.GetComponent<MovingObstacle>()) {
            // Where the part stands at a few steps of its motion: the hull of all of them
            // is its sweep (its own outline at every step between lies inside it).
            const std::vector<engine::Vec3> now = ColliderCorners(*c);
            std::vector<engine::Vec3> all, open;
            for (float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                // The matrix is applied to world corners as they are now, so the part's present
                // place is the starting point for each share. Points at share 1 go into both
                // lists: alone they form the open position.
                const engine::Mat4 m = motion->WorldMotion(share);
                for (const engine::Vec3& p : now) {
                    const engine::Vec3 q(m * engine::Vec4(p, 1.0f));
                    all.push_back(q);
                    if (share == 1.0f)
                        open.push_back(q);
                }
            }
            Mover mover{ConvexFootprint::FromPoints3(open), ConvexFootprint::FromPoints3(all),
                        o.name(), motion};
            // A part with no outline can neither block nor be waited for, so it is left out.
            if (!mover.sweep.empty())
                map.movers_.push_back(std::move(mover));
            continue;
        }
        Shape shape{ColliderOutline(*c), o.name()};
        // What follows goes by tag: "obstacle" makes an obstacle, and anything else is a surface,
        // which may be floor at one height and a wall at another.
        if (shape.outline.empty())
            continue;
        (o.CompareTag("obstacle") ? map.obstacles_ : map.surfaces_).push_back(std::move(shape));
    }
    std::vector<game::Ramp*> ramps;
    levelRoot.GetComponentsInChildren(ramps);
    for (const game::Ramp* r : ramps) {
        Ramp ramp;
        ramp.foot = PoseOf(r->transform());
        ramp.footFloor = r->transform().position().y;
        ramp.topFloor = ramp.footFloor + r->rise;
        ramp.length = r->length;
        ramp.width = r->width;
        // Matches children whose name begins with "RampSlope"; the last match is kept. BlockersOn
        // can leave out a surface by its name.
        for (const engine::Transform* child : r->transform().children())
            if (child->gameObject().name().rfind("RampSlope", 0) == 0)
                ramp.surface = child->gameObject().name();
        map.ramps_.push_back(std::move(ramp));
    }
    // A platform's top is that of the solid surface under its zone.
    for (Stage& s : map.stages_) {
        if (!s.trigger)
            continue;
        // Looks for solid colliders below the trigger in the hierarchy; if there are several, the
        // last one sets the height.
        for (engine::Collider* c : colliders) {
            if (c->isTrigger() || !c->transform().IsChildOf(s.trigger->transform()))
                continue;
            s.platformTop = ColliderOutline(*c).top();
        }
    }
    return map;
}

float LevelMap::FloorAt(Vec2 point, float rootY) const {
    float best = -std::numeric_limits<float>::max();
    // The highest surface under the point wins, as long as it is at most 0.5 above the root. With
    // the root at 1, tops at 0, 1.2 and 3 give 1.2; the root's own height is returned when nothing
    // fits.
    for (const Shape& s : surfaces_)
        if (s.outline.top() <= rootY + 0.5f && s.outline.Contains(point))
            best = std::max(best, s.outline.top());
    return best == -std::numeric_limits<float>::max() ? rootY : best;
}

bool LevelMap::IsFloor(const Shape& s, float floor) const {
    return std::fabs(s.outline.top() - floor) <= kFloorTolerance;
}

std::vector<ConvexFootprint> LevelMap::BlockersOn(float floor, const CarModel& car, int openStage,
                                                  const std::string& openSurface) const {
    std::vector<ConvexFootprint> out;
    // The car's band is widened by 0.05 at both ends but starts at least 0.02 above the floor.
    // With the default car on floor 0 it runs from 0.10 to 1.50, so an obstacle 0.08 high does not
    // block.
    const float bandBottom = floor + std::max(car.bandBottom - 0.05f, 0.02f);
    const float bandTop = floor + car.bandTop + 0.05f;
    for (const Shape& s : obstacles_)
        if (s.outline.SharesBand(bandBottom, bandTop))
            out.push_back(s.outline);
    // Surfaces level with this floor are driven on and lower ones lie beneath it; a higher one
    // blocks if it reaches into the band. The surface named by openSurface is let through, for
    // example to drive up a slope.
    for (const Shape& s : surfaces_)
        if (!IsFloor(s, floor) && s.outline.top() > floor &&
            s.outline.SharesBand(bandBottom, bandTop) &&
            (openSurface.empty() || s.name != openSurface))
            out.push_back(s.outline);
    // Movers block here as they stand fully open; the space they cross on the way is the business
    // of GatesOn.
    for (const Mover& m : movers_)
        if (!m.open.empty() && m.open.SharesBand(bandBottom, bandTop))
            out.push_back(m.open);
    // A stage's zone blocks when its platform is level with this floor, except the one the caller
    // opens. An index of -1 opens none.
    for (std::size_t i = 0; i < stages_.size(); ++i)
        if (int(i) != openStage && std::fabs(stages_[i].platformTop - floor) <= kFloorTolerance)
            out.push_back(stages_[i].zone);

    // The drop at the open edges of the floor: the parts of an edge with no other piece
    // of the same floor just beyond them.
    for (const Shape& f : surfaces_) {
        if (!IsFloor(f, floor))
            continue;
        const auto& c = f.outline.corners();
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Vec2 a = c[i], b = c[(i + 1) % c.size()];
            const float len = glm::length(b - a);
            if (len <= 1e-4f)
                continue;
            const Vec2 dir = (b - a) / len;
            const Vec2 out_(dir.y, -dir.x);  // outward for counter-clockwise corners
            // Rounding up keeps pieces within kEdgePiece: an edge of 1.1 m becomes five pieces of
            // 0.22 m.
            const int pieces = std::max(1, int(std::ceil(len / kEdgePiece)));
            int runStart = -1;
            // Runs one step past the last piece, where `open` stays false, so that a run reaching
            // the end of the edge is closed too.
            for (int k = 0; k <= pieces; ++k) {
                bool open = false;
                if (k < pieces) {
                    // Tests a spot 0.05 m outside the middle of the piece. Another surface at this
                    // height that covers it continues the floor, so a narrower gap between two
                    // floors is no drop.
                    const Vec2 mid =
                        a + dir * ((float(k) + 0.5f) * len / float(pieces)) + out_ * 0.05f;
                    open = true;
                    for (const Shape& g : surfaces_)
                        if (&g != &f && IsFloor(g, floor) && g.outline.Contains(mid))
                            open = false;
                }
                if (open && runStart < 0)
                    runStart = k;
                if (!open && runStart >= 0) {
                    // Neighbouring open pieces become one blocker. On the 1.1 m edge, pieces 2 to
                    // 4 open give a strip from 0.44 to 1.10 m. Its band of 1000 m either way makes
                    // it count for a car of whatever height.
                    const Vec2 p0 = a + dir * (float(runStart) * len / float(pieces));
                    const Vec2 p1 = a + dir * (float(k) * len / float(pieces));
                    out.push_back(ConvexFootprint::FromPoints(
                        {p0, p1, p1 + out_ * kDropDepth, p0 + out_ * kDropDepth}, -1e3f, 1e3f));
                    runStart = -1;
                }
            }
        }
    }
    return out;
}

// Uses the same band as BlockersOn, and the two should change together. It tests the whole sweep
// and not the open position, and returns indices into movers_.
std::vector<int> LevelMap::GatesOn(float floor, const CarModel& car) const {
    std::vector<int> out;
    const float bandBottom = floor + std::max(car.bandBottom - 0.05f, 0.02f);
    const float bandTop = floor + car.bandTop + 0.05f;
    for (std::size_t i = 0; i < movers_.size(); ++i)
        if (movers_[i].sweep.SharesBand(bandBottom, bandTop))
            out.push_back(int(i));
    return out;
}

std::pair<Vec2, Vec2> LevelMap::AreaOn(float floor,
                                       const std::vector<ConvexFootprint>& blockers) const {
    Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Shape& s : surfaces_)
        if (IsFloor(s, floor))
            for (Vec2 p : s.outline.corners()) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    // No surface at this height leaves the limits inside out; a square of 50 m either way round
    // the origin stands in.
    if (lo.x > hi.x)
        return {Vec2(-50.0f), Vec2(50.0f)};
    // What blocks round the floor (the fence, the drops at its edges) cuts it down.
    Vec2 blo(std::numeric_limits<float>::max()), bhi(-std::numeric_limits<float>::max());
    for (const ConvexFootprint& b : blockers)
        for (Vec2 p : b.corners()) {
            blo = glm::min(blo, p);
            bhi = glm::max(bhi, p);
        }
    // Skipped without blocker corners, whose limits would be inside out. Otherwise the two
    // rectangles are intersected: a floor from -20 to 20 with blockers from -15 to 25 gives -15 to
    // 20, so blockers never enlarge the area.
    if (blo.x <= bhi.x) {
        lo = glm::max(lo, blo);
        hi = glm::min(hi, bhi);
    }
    return {lo, hi};
}

}  // namespace game
