#pragma once
// The convex hull of a list of points in the object's local space (see collider.h). The
// obstacles and car bodies use it with their drawn mesh's vertices, so what is drawn is
// what is hit (a concave mesh is filled in to its hull). The hull keeps a collision margin
// of 1 cm outside the points.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    MeshCollider() = default;
    explicit MeshCollider(std::vector<Vec3> vertices);

    // Points of the hull, metres in local space before scale (the centre is added).
    // Default empty: a collider without points has no shape (an error is logged).
    const std::vector<Vec3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vec3> vertices);

    // The corners of the convex hull of `points`: the same hull from only the points it
    // needs (its shape is built from far fewer, so once made, a collider of many points
    // is quick to build again). Empty for none.
    static std::vector<Vec3> HullCorners(const std::vector<Vec3>& points);

    // Outward margin kept around the hull, metres (not scaled).
    static constexpr float kMargin = 0.01f;

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

  private:
    std::vector<Vec3> vertices_;  // see vertices()
};

}  // namespace engine
