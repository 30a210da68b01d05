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
                moving_.emplace_back(c);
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
    std::vector<engine::Collider*> colliders;
    car.GetComponentsInChildren(colliders);
    parts_.clear();
    for (const auto& m : moving_)
        if (m)
            parts_.push_back(game::ColliderOutline(*m));
    for (engine::Collider* c : colliders) {
        if (c->isTrigger())
            continue;
        // Far from everything by more than the clearance so far, the collider cannot make
        // it smaller: its outline (the costly part, a hull of all its points) is skipped.
        if (!Near(*c))
            continue;
        const game::ConvexFootprint outline = game::ColliderOutline(*c);
        for (const auto& o : map_->obstacles())
            if (o.outline.SharesBand(outline.bottom(), outline.top()))
                clearance_ =
                    std::min(clearance_, game::ConvexFootprint::Distance(outline, o.outline));
        for (const game::ConvexFootprint& part : parts_)
            if (part.SharesBand(outline.bottom(), outline.top()))
                clearance_ = std::min(clearance_, game::ConvexFootprint::Distance(outline, part));
    }
}

bool DriveRecorder::Near(engine::Collider& c) {
    const engine::Transform& t = c.transform();
    auto known = std::find_if(circles_.begin(), circles_.end(),
                              [&](const Circle& k) { return k.collider.get() == &c; });
    if (known == circles_.end() || known->scale != t.lossyScale()) {
        // The circle round the collider's outline in its own frame: its points' centre
        // and their farthest distance from it, and the margin a hull's outline grows by
        // at a corner (its edges move out by the margin, a corner by at most five times
        // as much).
        const std::vector<engine::Vec3> points = game::ColliderCorners(c);
        if (points.empty())
            return true;
        engine::Vec3 centre(0.0f);
        for (const engine::Vec3& p : points)
            centre += p;
        centre /= float(points.size());
        // Their 3D distances from it bound the plan-view ones whatever the car's pitch and
        // roll.
        float radius = 0.0f;
        for (const engine::Vec3& p : points)
            radius = std::max(radius, glm::length(p - centre));
        if (dynamic_cast<const engine::MeshCollider*>(&c))
            radius += 5.0f * engine::MeshCollider::kMargin;
        const Circle circle{engine::Ref<engine::Collider>(&c), t.InverseTransformPoint(centre),
                            radius, t.lossyScale()};
        if (known == circles_.end())
            known = circles_.insert(circles_.end(), circle);
        else
            *known = circle;
    }
    const engine::Vec3 w = t.TransformPoint(known->localCentre);
    const engine::Vec2 centre(w.x, w.z);
    // A lower bound of the distance to a footprint, with a millimetre to spare for the
    // rounding of the outlines.
    auto nearer = [&](const game::ConvexFootprint& f) {
        return f.empty() ||
               glm::length(f.centre() - centre) - f.radius() - known->radius - 1e-3f < clearance_;
    };
    for (const auto& o : map_->obstacles())
        if (nearer(o.outline))
            return true;
    for (const game::ConvexFootprint& part : parts_)
        if (nearer(part))
            return true;
    return false;
}

}  // namespace levelcheck
