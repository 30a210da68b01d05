#pragma once
// A sphere in the object's local space (see collider.h). Under a non-uniform scale the
// sphere takes the largest scale factor.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f));

    // Metres before scale. Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

  private:
    float radius_ = 0.5f;  // see radius()
};

}  // namespace engine
