/*
 * Stores a capsule's radius, tip-to-tip height and axis, and builds the Bullet capsule for that
 * axis when asked. The setters only mark the shape for rebuilding.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/physics/bullet_glue.h"

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, Axis axis, const Vec3& center)
    : radius_(radius), height_(height), axis_(axis) {
    SPOTON_ASSERT(radius >= 0 && height >= 0, "capsule sizes are not negative");
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    SPOTON_ASSERT(radius >= 0, "a capsule's radius is not negative");
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    SPOTON_ASSERT(height >= 0, "a capsule's height is not negative");
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(Axis axis) {
    axis_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    // Mirroring scales are negative; their size alone matters here.
    const Vec3 s = glm::abs(scale);
    switch (axis_) {
        case Axis::X: {
            const float r = radius_ * std::max(s.y, s.z);
            // Bullet wants the length between the cap centres, so both radii come off the height.
            // Height 2 and radius 0.5 leave 1; height 0.6 would give -0.4, clamped to 0, a sphere.
            return std::make_unique<btCapsuleShapeX>(r, std::max(0.0f, height_ * s.x - 2 * r));
        }
        case Axis::Y: {
            const float r = radius_ * std::max(s.x, s.z);
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, height_ * s.y - 2 * r));
        }
        case Axis::Z: {
            const float r = radius_ * std::max(s.x, s.y);
            return std::make_unique<btCapsuleShapeZ>(r, std::max(0.0f, height_ * s.z - 2 * r));
        }
    }
    // Reached only with a value outside the enum.
    return nullptr;
}

}  // namespace engine
