/*
 * Turns a collider into world points and those points into a ground outline. ColliderCorners
 * chooses by the collider's type and leaves out a hull's margin; ColliderOutline adds it, and
 * CarModel::Of, which uses the corners directly, adds it for itself.
 */
#include "game/autopilot/collider_outline.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace game {
namespace {

using engine::Vec3;

// The three low bits of i choose the sign on X, Y and Z, so i = 5 is the corner at +x, -y, +z.
// Scale and rotation come in through TransformPoint.
void BoxCorners(const engine::Transform& t, const Vec3& centre, const Vec3& size,
                std::vector<Vec3>& out) {
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local =
            centre + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        out.push_back(t.TransformPoint(local));
    }
}

}  // namespace

std::vector<Vec3> ColliderCorners(const engine::Collider& collider) {
    std::vector<Vec3> out;
    const engine::Transform& t = collider.transform();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        BoxCorners(t, box->center(), box->size(), out);
    } else if (const auto* hull = dynamic_cast<const engine::MeshCollider*>(&collider)) {
        out.reserve(hull->vertices().size());
        for (const Vec3& v : hull->vertices())
            out.push_back(t.TransformPoint(v + hull->center()));
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        // The largest axis scale applies to the whole sphere: radius 0.5 under scale (1, 2, 1)
        // becomes 1. The absolute value keeps a mirrored object's radius positive.
        const Vec3 s = glm::abs(t.lossyScale());
        const float r = sphere->radius() * std::max({s.x, s.y, s.z});
        const Vec3 c = t.TransformPoint(sphere->center());
        for (int i = 0; i < 8; ++i)
            out.push_back(c + Vec3((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r));
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        // The height includes the round ends, so it is at least two radii. Radius 0.5 and height 2
        // along Y give a box of 1 x 2 x 1.
        const float r = capsule->radius(), hgt = std::max(capsule->height(), 2.0f * r);
        Vec3 size(2.0f * r);
        switch (capsule->axis()) {
            case engine::CapsuleCollider::Axis::X:
                size.x = hgt;
                break;
            case engine::CapsuleCollider::Axis::Y:
                size.y = hgt;
                break;
            case engine::CapsuleCollider::Axis::Z:
                size.z = hgt;
                break;
        }
        BoxCorners(t, capsule->center(), size, out);
    }
    // Still empty for a collider of another type, which then gets an empty outline.
    return out;
}

ConvexFootprint ColliderOutline(const engine::Collider& collider) {
    const bool hull = dynamic_cast<const engine::MeshCollider*>(&collider) != nullptr;
    return ConvexFootprint::FromPoints3(ColliderCorners(collider),
                                        hull ? engine::MeshCollider::kMargin : 0.0f);
}

}  // namespace game
