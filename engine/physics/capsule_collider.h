#pragma once
// A capsule (a cylinder with two half-sphere caps) along one local axis (see collider.h).
// The radius takes the larger scale factor of the two other axes, the height the scale of
// its own axis.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    enum class Axis { X, Y, Z };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis axis = Axis::Y,
                    const Vec3& center = Vec3(0.0f));

    // Radius of the cylinder and the caps, metres before scale. Default 0.5.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Length from the tip of one cap to the tip of the other, metres before scale; never
    // less than two radii (a shorter one makes a sphere). Default 2.
    float height() const { return height_; }
    void SetHeight(float height);
    // The local axis the capsule lies along. Default Y (standing up).
    Axis axis() const { return axis_; }
    void SetAxis(Axis axis);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;

  private:
    float radius_ = 0.5f;  // see radius()
    float height_ = 2.0f;  // see height()
    Axis axis_ = Axis::Y;  // see axis()
};

}  // namespace engine
