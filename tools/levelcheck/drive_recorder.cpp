#include "tools/levelcheck/drive_recorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/autopilot/collider_outline.h"
#include "game/level/game_manager.h"
#include "game/level/moving_obstacle.h"

namespace levelcheck {
namespace {
// Speeds below this do not count as driving one way or the other, km/h.
constexpr float kMovingKmh = 1.0f;
}  // namespace

void DriveRecorder::Mix(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

void DriveRecorder::OnPhysicsStep() {
    game::GameManager* gm = game::GameManager::Instance(engine());
    if (!gm || !gm->SpawnedVehicle || !gm->SpawnedLevel)
        return;
    engine::GameObject& car = *gm->SpawnedVehicle;
    const engine::Vec3 p = car.transform().position();
    const engine::Quat q = car.transform().rotation();
    const float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    Mix(pose, sizeof pose);
    ++steps_;
    if (!started_) {
        started_ = true;
        startTime_ = engine().time().time();
        last_ = p;
        map_ = game::LevelMap::Read(*gm->SpawnedLevel);
        std::vector<engine::Collider*> all;
        gm->SpawnedLevel->GetComponentsInChildren(all);
        for (engine::Collider* c : all)
            if (!c->isTrigger() && c->gameObject().GetComponent<game::MovingObstacle>())
                movers_.push_back(Mover{engine::Ref<engine::Collider>(c), engine::Mat4(0.0f), {}});
    }
    if (finishTime_)
        return;
    auto* body = car.GetComponent<engine::Rigidbody>();
    if (body && body->isKinematic()) {
        finishTime_ = engine().time().time() - startTime_;
        return;
    }
    length_ += glm::length(engine::Vec2(p.x - last_.x, p.z - last_.z));
    last_ = p;
    if (auto* v = car.GetComponent<engine::VehicleController>()) {
        const float kmh = v->speed();
        const int dir = kmh > kMovingKmh ? 1 : kmh < -kMovingKmh ? -1 : 0;
        if (dir != 0) {
            if (direction_ != 0 && dir != direction_)
                ++changes_;
            direction_ = dir;
        }
    }
    // A barrier arm or a sliding gate that has not moved since the last step keeps its
    // outline.
    for (Mover& m : movers_) {
        if (!m.collider) {
            m.outline = {};
            continue;
        }
        const engine::Mat4& pose = m.collider->transform().LocalToWorld();
        if (pose != m.pose) {
            m.pose = pose;
            m.outline = game::ColliderOutline(*m.collider);
        }
    }
    colliders_.clear();
    car.GetComponentsInChildren(colliders_);
    for (engine::Collider* c : colliders_)
        if (!c->isTrigger())
            Measure(*c);
}

const DriveRecorder::Part* DriveRecorder::PartOf(engine::Collider& c) {
    const engine::Transform& t = c.transform();
    auto known = std::find_if(parts_.begin(), parts_.end(),
                              [&](const Part& k) { return k.collider.get() == &c; });
    if (known != parts_.end() && known->scale == t.lossyScale())
        return &*known;
    const std::vector<engine::Vec3> corners = game::ColliderCorners(c);
    if (corners.empty())
        return nullptr;
    Part part;
    part.collider = engine::Ref<engine::Collider>(&c);
    part.scale = t.lossyScale();
    std::vector<engine::Vec3> local;
    local.reserve(corners.size());
    for (const engine::Vec3& w : corners)
        local.push_back(t.InverseTransformPoint(w));
    if (const auto* hull = dynamic_cast<const engine::MeshCollider*>(&c)) {
        part.grow = engine::MeshCollider::kMargin;
        part.points.reserve(hull->vertices().size());
        for (const engine::Vec3& v : hull->vertices())
            part.points.push_back(v + hull->center());
    }
    // The circle round the outline in the collider's frame: its points' centre and their
    // farthest distance from it (3D distances bound the plan-view ones whatever the car's
    // pitch and roll), and the growth at a corner (an edge moves out by the margin, a
    // corner by at most five times as much).
    engine::Vec3 centre(0.0f);
    for (const engine::Vec3& q : local)
        centre += q;
    centre /= float(local.size());
    part.localCentre = centre;
    part.boxMin = part.boxMax = local.front();
    for (const engine::Vec3& q : local) {
        part.radius = std::max(part.radius, glm::length(q - centre));
        part.boxMin = glm::min(part.boxMin, q);
        part.boxMax = glm::max(part.boxMax, q);
    }
    part.radius += 5.0f * part.grow;
    if (known == parts_.end())
        known = parts_.insert(parts_.end(), std::move(part));
    else
        *known = std::move(part);
    return &*known;
}

game::ConvexFootprint DriveRecorder::Outline(const Part& part) {
    if (part.points.empty())
        return game::ColliderOutline(*part.collider);
    const engine::Transform& t = part.collider->transform();
    world_.clear();
    for (const engine::Vec3& q : part.points)
        world_.push_back(t.TransformPoint(q));
    return game::ConvexFootprint::FromPoints3(world_, part.grow);
}

void DriveRecorder::Measure(engine::Collider& c) {
    const Part* part = PartOf(c);
    if (!part)
        return;
    const engine::Transform& t = c.transform();
    const engine::Vec3 w = t.TransformPoint(part->localCentre);
    const engine::Vec2 centre(w.x, w.z);
    // What the collider may be nearer to than the clearance so far: first by a circle
    // round it against the footprints' circles, with a millimetre to spare for the
    // rounding of the outlines.
    near_.clear();
    auto consider = [&](const game::ConvexFootprint& f) {
        if (!f.empty() &&
            glm::length(f.centre() - centre) - f.radius() - part->radius - 1e-3f < clearance_)
            near_.push_back(&f);
    };
    for (const auto& o : map_->obstacles())
        consider(o.outline);
    for (const Mover& m : movers_)
        consider(m.outline);
    if (near_.empty())
        return;
    // Then by the outline of the box round its points (which holds the outline, but for
    // its growth), in the box's height band (the growth and a millimetre to spare again).
    std::vector<engine::Vec3> corners;
    corners.reserve(8);
    for (int i = 0; i < 8; ++i)
        corners.push_back(t.TransformPoint(engine::Vec3(
            (i & 1) ? part->boxMax.x : part->boxMin.x, (i & 2) ? part->boxMax.y : part->boxMin.y,
            (i & 4) ? part->boxMax.z : part->boxMin.z)));
    const game::ConvexFootprint box = game::ConvexFootprint::FromPoints3(corners);
    const float slack = 5.0f * part->grow + 1e-3f;
    std::size_t kept = 0;
    for (const game::ConvexFootprint* f : near_) {
        if (!f->SharesBand(box.bottom() - slack, box.top() + slack))
            continue;
        const float bound = game::ConvexFootprint::Distance(box, *f) - slack;
        if (bound > 0.0f && bound >= clearance_)
            continue;
        near_[kept++] = f;
    }
    if (kept == 0)
        return;
    const game::ConvexFootprint outline = Outline(*part);
    for (std::size_t i = 0; i < kept; ++i)
        if (near_[i]->SharesBand(outline.bottom(), outline.top()))
            clearance_ = std::min(clearance_, game::ConvexFootprint::Distance(outline, *near_[i]));
}

}  // namespace levelcheck
