/*
 * Finds the box round a vehicle by walking its transform tree and bringing collider corners into
 * the root's frame, where a running minimum and maximum take them in. The whole recursion shares
 * one pair of limits and one flag that tells whether a point has been met yet.
 */
#include "game/camera/vehicle_bounds.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"

namespace game {
namespace {

void Grow(const engine::Transform& t, const engine::Transform& root, engine::Vec3& min,
          engine::Vec3& max, bool& any) {
    auto take = [&](const engine::Vec3& local) {
        const engine::Vec3 p = root.InverseTransformPoint(t.TransformPoint(local));
        // The first point replaces the starting zeros; otherwise the root's origin would always
        // count as part of the box.
        min = any ? glm::min(min, p) : p;
        max = any ? glm::max(max, p) : p;
        any = true;
    };
    for (const auto& c : t.gameObject().components()) {
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c.get())) {
            if (box->isTrigger())
                continue;
            const engine::Vec3 half = box->size() * 0.5f;
            // The bits of corner pick the signs of x, y and z, so 5 is +x, -y, +z. All eight are
            // taken because on a part turned against the root any of them may be the outermost.
            for (int corner = 0; corner < 8; ++corner)
                take(box->center() + engine::Vec3(corner & 1 ? half.x : -half.x,
                                                  corner & 2 ? half.y : -half.y,
                                                  corner & 4 ? half.z : -half.z));
        } else if (const auto* hull = dynamic_cast<const engine::MeshCollider*>(c.get())) {
            // A hull's points with the margin it keeps round them.
            if (hull->isTrigger())
                continue;
            const float m = engine::MeshCollider::kMargin;
            for (const engine::Vec3& v : hull->vertices())
                for (int corner = 0; corner < 8; ++corner)
                    take(v + hull->center() +
                         engine::Vec3(corner & 1 ? m : -m, corner & 2 ? m : -m,
                                      corner & 4 ? m : -m));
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
