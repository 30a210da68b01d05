#pragma once
// An axis-aligned box in the object's local space (see collider.h).

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f));

    // Full edge lengths along the local X, Y, Z axes, metres before scale. Default 1,1,1.
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

  private:
    Vec3 size_{1.0f};  // see size()
};

}  // namespace engine
