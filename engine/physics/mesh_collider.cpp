#include "engine/physics/mesh_collider.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"

namespace engine {

MeshCollider::MeshCollider(std::vector<Vec3> vertices) : vertices_(std::move(vertices)) {}

void MeshCollider::SetVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    if (vertices_.empty()) {
        Log::Error("MeshCollider on '" + gameObject().name() + "' has no vertices: no shape");
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& v : vertices_)
        hull->addPoint(physics_detail::ToBt(v * scale), false);
    hull->recalcLocalAabb();
    // Keep only the points on the hull: support queries walk every point.
    hull->optimizeConvexHull();
    hull->setMargin(kMargin);
    return hull;
}

}  // namespace engine
