#include "tools/levelcheck/drive_recorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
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
    for (const engine::Collider* c : colliders) {
        if (c->isTrigger())
            continue;
        const game::ConvexFootprint outline = game::ColliderOutline(*c);
        for (const auto& o : map_->obstacles())
            if (o.outline.SharesBand(outline.bottom(), outline.top()))
                clearance_ =
                    std::min(clearance_, game::ConvexFootprint::Distance(outline, o.outline));
        for (const auto& m : moving_) {
            if (!m)
                continue;
            const game::ConvexFootprint part = game::ColliderOutline(*m);
            if (part.SharesBand(outline.bottom(), outline.top()))
                clearance_ = std::min(clearance_, game::ConvexFootprint::Distance(outline, part));
        }
    }
}

}  // namespace levelcheck
