#include "game/camera/vehicle_bounds.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"

namespace game {
namespace {

void Grow(const engine::Transform& t, const engine::Transform& root, engine::Vec3& min,
          engine::Vec3& max, bool& any) {
    for (const auto& c : t.gameObject().components()) {
        const auto* box = dynamic_cast<const engine::BoxCollider*>(c.get());
        if (!box || box->isTrigger())
            continue;
        const engine::Vec3 half = box->size() * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 local = box->center() + engine::Vec3(corner & 1 ? half.x : -half.x,
                                                                    corner & 2 ? half.y : -half.y,
                                                                    corner & 4 ? half.z : -half.z);
            const engine::Vec3 p = root.InverseTransformPoint(t.TransformPoint(local));
            min = any ? glm::min(min, p) : p;
            max = any ? glm::max(max, p) : p;
            any = true;
        }
    }
    for (const engine::Transform* child : t.children())
        Grow(*child, root, min, max, any);
}

}  // namespace

bool VehicleBounds(const engine::GameObject& vehicle, engine::Vec3& min, engine::Vec3& max) {
    engine::Vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    Grow(vehicle.transform(), vehicle.transform(), lo, hi, any);
    if (any) {
        min = lo;
        max = hi;
    }
    return any;
}

}  // namespace game
