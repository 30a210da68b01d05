/*
 * Turns a radius and the object's scale into a Bullet sphere, and reports each later radius change
 * through ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/physics/bullet_glue.h"

namespace engine {

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(radius) {
    SPOTON_ASSERT(radius >= 0, "a sphere's radius is not negative");
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    SPOTON_ASSERT(radius >= 0, "a sphere's radius is not negative");
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    // A mirrored axis counts by its size: radius 0.5 under scale (-2, 1, 1) gives max(2, 1, 1) *
    // 0.5 = 1.
    const Vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(radius_ * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
