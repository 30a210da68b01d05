/*
 * Holds a box's full edge lengths and builds a Bullet box from them on request; a new size only
 * marks the shape for rebuilding.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/physics/bullet_glue.h"

namespace engine {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(size) {
    SPOTON_ASSERT(size.x >= 0 && size.y >= 0 && size.z >= 0, "box sizes are not negative");
    SetCenter(center);
}

void BoxCollider::SetSize(const Vec3& size) {
    SPOTON_ASSERT(size.x >= 0 && size.y >= 0 && size.z >= 0, "box sizes are not negative");
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    // Bullet takes half extents, and abs keeps them non-negative under a mirroring scale.
    const Vec3 half = glm::abs(size_ * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner margin.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.1 gives 0.02; from 0.2 up the margin stays 0.04.
    box->setMargin(std::min(0.04f, 0.2f * smallest));
    return box;
}

}  // namespace engine
