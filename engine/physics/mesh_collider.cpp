#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"

namespace engine {
namespace {

// A hull's face: the points p with normal . p <= offset are on its inner side.
struct FacePlane {
    btVector3 normal;
    btScalar offset;
};

std::vector<FacePlane> FacePlanes(const btConvexHullComputer& hull) {
    const auto& points = hull.vertices;
    btVector3 middle(0, 0, 0);
    for (int i = 0; i < points.size(); ++i)
        middle += points[i];
    middle /= btScalar(std::max(points.size(), 1));
    std::vector<FacePlane> planes;
    planes.reserve(std::size_t(hull.faces.size()));
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = points[first->getSourceVertex()];
        btVector3 normal(0, 0, 0);
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace(); e != first;
             e = e->getNextEdgeOfFace()) {
            const btVector3& b = points[e->getSourceVertex()];
            const btVector3& c = points[e->getTargetVertex()];
            normal += (b - a).cross(c - a);
        }
        if (!(normal.length2() > btScalar(1e-18)))
            continue;
        normal.normalize();
        if (normal.dot(a - middle) < 0)
            normal = -normal;
        // Through the face's outermost corner (the rounding of the normal moves the plane
        // by far less than the core keeps clear of it).
        btScalar offset = normal.dot(a);
        const btConvexHullComputer::Edge* e = first;
        do {
            offset = std::max(offset, normal.dot(points[e->getSourceVertex()]));
            e = e->getNextEdgeOfFace();
        } while (e != first);
        planes.push_back({normal, offset});
    }
    return planes;
}

// Whether the box centre +- half lies inside every plane, `slack` metres clear of it.
bool BoxInside(const std::vector<FacePlane>& planes, const btVector3& centre, const btVector3& half,
               btScalar slack) {
    for (const FacePlane& p : planes) {
        const btVector3& n = p.normal;
        const btScalar reach = n.dot(centre) + std::abs(n.x()) * half.x() +
                               std::abs(n.y()) * half.y() + std::abs(n.z()) * half.z();
        if (reach > p.offset - slack)
            return false;
    }
    return true;
}

// A box inside the hull, found from the hull's own box drawn in about its centre (all
// axes alike, then each axis as far as it goes). Left empty (min > max) when the hull
// has no room for one of a centimetre.
void FindCore(const btConvexHullComputer& hull, btVector3& coreMin, btVector3& coreMax) {
    coreMin = btVector3(1, 1, 1);
    coreMax = btVector3(-1, -1, -1);
    if (hull.vertices.size() < 4)
        return;
    const std::vector<FacePlane> planes = FacePlanes(hull);
    if (planes.size() < 4)
        return;
    btVector3 lo = hull.vertices[0], hi = lo;
    for (int i = 1; i < hull.vertices.size(); ++i) {
        lo.setMin(hull.vertices[i]);
        hi.setMax(hull.vertices[i]);
    }
    constexpr btScalar kSlack = 0.001f;  // clear of every face by a millimetre
    const btVector3 centre = (lo + hi) * btScalar(0.5);
    const btVector3 full = (hi - lo) * btScalar(0.5);
    if (!BoxInside(planes, centre, btVector3(0, 0, 0), kSlack))
        return;
    btScalar inside = 0, outside = 1;  // share of the hull's box
    for (int i = 0; i < 14; ++i) {
        const btScalar s = (inside + outside) * btScalar(0.5);
        (BoxInside(planes, centre, full * s, kSlack) ? inside : outside) = s;
    }
    btVector3 half = full * inside;
    for (int axis = 0; axis < 3; ++axis) {
        btScalar in = half[axis], out = full[axis];
        for (int i = 0; i < 10; ++i) {
            btVector3 tried = half;
            tried[axis] = (in + out) * btScalar(0.5);
            (BoxInside(planes, centre, tried, kSlack) ? in : out) = tried[axis];
        }
        half[axis] = in;
    }
    if (half.x() < 0.01f || half.y() < 0.01f || half.z() < 0.01f)
        return;
    coreMin = centre - half;
    coreMax = centre + half;
}

// A hull shape whose bounds can be read and set again: a shape rebuilt from the points of
// a worked-out one gets that one's very bounds (worked out from all of the points).
class KeptHullShape : public physics_detail::CoredHullShape {
  public:
    void Bounds(btVector3& lo, btVector3& hi) const { getCachedLocalAabb(lo, hi); }
    void SetBounds(const btVector3& lo, const btVector3& hi) { setCachedLocalAabb(lo, hi); }
};

}  // namespace

struct MeshHull::Shape {
    btAlignedObjectArray<btVector3> points;  // the shape's points, in the shape's order
    btVector3 lo, hi;                        // its cached local bounds
    btVector3 coreMin, coreMax;              // a box inside the hull (see CoredHullShape)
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
    // hull kept (support queries walk every point), as btConvexHullShape::optimizeConvexHull
    // keeps them; the hull's faces give the core.
    KeptHullShape hull;
    for (const Vec3& v : points_)
        hull.addPoint(physics_detail::ToBt(v * scale), false);
    hull.recalcLocalAabb();
    btConvexHullComputer computed;
    computed.compute(&hull.getUnscaledPoints()->getX(), int(sizeof(btVector3)), hull.getNumPoints(),
                     0.0f, 0.0f);
    hull.KeepPoints(computed.vertices);
    auto shape = std::make_unique<Shape>();
    shape->points.resize(hull.getNumPoints());
    for (int i = 0; i < hull.getNumPoints(); ++i)
        shape->points[i] = hull.getUnscaledPoints()[i];
    hull.Bounds(shape->lo, shape->hi);
    FindCore(computed, shape->coreMin, shape->coreMax);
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
    hull->coreMin = kept.coreMin;
    hull->coreMax = kept.coreMax;
    hull->getAabb(btTransform::getIdentity(), hull->outerMin, hull->outerMax);
    hull->setUserIndex(physics_detail::kCoredHull);
    return hull;
}

}  // namespace engine
