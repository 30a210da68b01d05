#include "engine/physics/mesh_collider.h"

#include <string>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"

namespace engine {
namespace {

// A hull shape whose bounds can be read and set again: a shape rebuilt from the points of
// a worked-out one gets that one's very bounds (worked out from all of the points).
class KeptHullShape : public btConvexHullShape {
  public:
    void Bounds(btVector3& lo, btVector3& hi) const { getCachedLocalAabb(lo, hi); }
    void SetBounds(const btVector3& lo, const btVector3& hi) { setCachedLocalAabb(lo, hi); }
};

}  // namespace

struct MeshHull::Shape {
    btAlignedObjectArray<btVector3> points;  // the shape's points, in the shape's order
    btVector3 lo, hi;                        // its cached local bounds
};

MeshHull::MeshHull(std::vector<Vec3> points) : points_(std::move(points)) {}
MeshHull::~MeshHull() = default;

void MeshHull::Prepare(const Vec3& scale) const {
    if (!points_.empty())
        ShapeFor(scale);
}

const MeshHull::Shape& MeshHull::ShapeFor(const Vec3& scale) const {
    for (const auto& [s, shape] : shapes_)
        if (s == scale)
            return *shape;
    // Worked out as a hull of all the points: their bounds, then only the points on the
    // hull kept (support queries walk every point).
    KeptHullShape hull;
    for (const Vec3& v : points_)
        hull.addPoint(physics_detail::ToBt(v * scale), false);
    hull.recalcLocalAabb();
    hull.optimizeConvexHull();
    auto shape = std::make_unique<Shape>();
    shape->points.resize(hull.getNumPoints());
    for (int i = 0; i < hull.getNumPoints(); ++i)
        shape->points[i] = hull.getUnscaledPoints()[i];
    hull.Bounds(shape->lo, shape->hi);
    shapes_.emplace_back(scale, std::move(shape));
    return *shapes_.back().second;
}

MeshCollider::MeshCollider() : hull_(std::make_shared<const MeshHull>(std::vector<Vec3>{})) {}

MeshCollider::MeshCollider(std::vector<Vec3> vertices)
    : hull_(std::make_shared<const MeshHull>(std::move(vertices))) {}

MeshCollider::MeshCollider(std::shared_ptr<const MeshHull> hull)
    : hull_(hull ? std::move(hull) : std::make_shared<const MeshHull>(std::vector<Vec3>{})) {}

void MeshCollider::SetVertices(std::vector<Vec3> vertices) {
    SetHull(std::make_shared<const MeshHull>(std::move(vertices)));
}

void MeshCollider::SetHull(std::shared_ptr<const MeshHull> hull) {
    hull_ = hull ? std::move(hull) : std::make_shared<const MeshHull>(std::vector<Vec3>{});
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
    if (hull_->points().empty()) {
        Log::Error("MeshCollider on '" + gameObject().name() + "' has no vertices: no shape");
        return nullptr;
    }
    const MeshHull::Shape& kept = hull_->ShapeFor(scale);
    auto hull = std::make_unique<KeptHullShape>();
    for (int i = 0; i < kept.points.size(); ++i)
        hull->addPoint(kept.points[i], false);
    hull->setMargin(kMargin);
    hull->SetBounds(kept.lo, kept.hi);
    return hull;
}

}  // namespace engine
