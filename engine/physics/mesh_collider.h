#pragma once
// The convex hull of a list of points in the object's local space (see collider.h). The
// obstacles and car bodies use it with their drawn mesh's vertices, so what is drawn is
// what is hit (a concave mesh is filled in to its hull). The hull keeps a collision margin
// of 1 cm outside the points.
//
// Working a hull out from many points is the costly part of adding such a collider (a car
// body has thousands). A MeshHull keeps the points together with the shape worked out from
// them, per scale, and colliders made from one shared MeshHull build their shape from what
// it kept: the very same shape (the same points in the same order, the same bounds), so
// the same physics, without working the hull out again.

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshHull {
  public:
    explicit MeshHull(std::vector<Vec3> points);
    ~MeshHull();
    MeshHull(const MeshHull&) = delete;
    MeshHull& operator=(const MeshHull&) = delete;

    // The points, metres in local space before scale.
    const std::vector<Vec3>& points() const { return points_; }
    // Works the shape out for the lossy `scale` now unless it was already (a loading
    // slice calls this ahead of the scene that needs it); otherwise the first collider
    // built at that scale does it. Main thread only, like the colliders.
    void Prepare(const Vec3& scale) const;

  private:
    friend class MeshCollider;
    struct Shape;  // what a built hull shape keeps: its points and bounds
    // The shape for `scale`, worked out on first need.
    const Shape& ShapeFor(const Vec3& scale) const;

    std::vector<Vec3> points_;                                             // see points()
    mutable std::vector<std::pair<Vec3, std::unique_ptr<Shape>>> shapes_;  // by scale
};

class MeshCollider : public Collider {
  public:
    MeshCollider();
    explicit MeshCollider(std::vector<Vec3> vertices);
    // A collider of a shared hull (see MeshHull).
    explicit MeshCollider(std::shared_ptr<const MeshHull> hull);

    // Points of the hull, metres in local space before scale (the centre is added).
    // Default empty: a collider without points has no shape (an error is logged).
    const std::vector<Vec3>& vertices() const { return hull_->points(); }
    void SetVertices(std::vector<Vec3> vertices);
    void SetHull(std::shared_ptr<const MeshHull> hull);

    // The corners of the convex hull of `points`: the same hull from only the points it
    // needs (its shape is built from far fewer, so once made, a collider of many points
    // is quick to build again). Empty for none.
    static std::vector<Vec3> HullCorners(const std::vector<Vec3>& points);

    // Outward margin kept around the hull, metres (not scaled).
    static constexpr float kMargin = 0.01f;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

  private:
    std::shared_ptr<const MeshHull> hull_;  // never null
};

}  // namespace engine
