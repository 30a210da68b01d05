#include "engine/physics/mesh_collider.h"

#include <string>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"

namespace engine {

MeshCollider::MeshCollider(std::vector<Vec3> vertices) : vertices_(std::move(vertices)) {}

void MeshCollider::SetVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

std::vector<Vec3> MeshCollider::HullCorners(const std::vector<Vec3>& points) {
    if (points.empty())
        return {};
    btConvexHullComputer hull;
    hull.compute(&points[0].x, int(sizeof(Vec3)), int(points.size()), 0.0f, 0.0f);
    std::vector<Vec3> corners;
    corners.reserve(std::size_t(hull.vertices.size()));
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& v = hull.vertices[i];
        corners.emplace_back(float(v.x()), float(v.y()), float(v.z()));
    }
    return corners;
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
