/*
 * Reduces a car to a few lengths and turns poses into outlines. Of measures a live vehicle and Box
 * derives the same fields from given numbers; both store lengths from the rear axle. AxleFromRoot
 * moves a root pose to that axle, and OutlineAt expects the moved pose, not the root's.
 */
#include "game/autopilot/car_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/autopilot/collider_outline.h"

namespace game {

std::optional<CarModel> CarModel::Of(const engine::VehicleController& vehicle) {
    const engine::Transform& root = vehicle.transform();
    std::vector<engine::Collider*> colliders;
    vehicle.gameObject().GetComponentsInChildren(colliders);
    // The limits start inside out, so the first point sets all six.
    float minX = std::numeric_limits<float>::max(), maxX = -minX;
    float minY = minX, maxY = -minX, minZ = minX, maxZ = -minX;
    bool any = false;
    for (const engine::Collider* c : colliders) {
        if (c->isTrigger())
            continue;
        // A hull is hit a margin outside its points.
        const float m =
            dynamic_cast<const engine::MeshCollider*>(c) ? engine::MeshCollider::kMargin : 0.0f;
        for (const engine::Vec3& world : ColliderCorners(*c)) {
            // Measured in the root's own frame, so where the car stands and which way it faces do
            // not change the result.
            const engine::Vec3 p = root.InverseTransformPoint(world);
            minX = std::min(minX, p.x - m);
            maxX = std::max(maxX, p.x + m);
            minY = std::min(minY, p.y - m);
            maxY = std::max(maxY, p.y + m);
            minZ = std::min(minZ, p.z - m);
            maxZ = std::max(maxZ, p.z + m);
            any = true;
        }
    }
    float frontZ = 0.0f, rearZ = 0.0f;
    int fronts = 0, rears = 0;
    for (const engine::WheelSettings& w : vehicle.wheels) {
        if (w.front) {
            frontZ += w.position.z;
            ++fronts;
        } else {
            rearZ += w.position.z;
            ++rears;
        }
    }
    if (!any || fronts == 0 || rears == 0)
        return std::nullopt;
    frontZ /= float(fronts);
    rearZ /= float(rears);
    CarModel car;
    car.rearAxleZ = rearZ;
    // A front axle at 1.25 and a rear one at -1.2 give 2.45. The 0.1 minimum keeps the wheelbase
    // positive when the averages coincide or come out swapped.
    car.wheelbase = std::max(frontZ - rearZ, 0.1f);
    car.lockDegrees = vehicle.maxSteerAngle;
    car.frontFromAxle = maxZ - rearZ;
    car.rearFromAxle = rearZ - minZ;
    // The outline is symmetrical about the heading, so the farther side counts for both: -0.8 and
    // 0.86 give 0.86.
    car.halfWidth = std::max(std::fabs(minX), std::fabs(maxX));
    car.bandBottom = minY;
    car.bandTop = maxY;
    return car;
}

CarModel CarModel::Box(float width, float length, float wheelbase, float lockDegrees,
                       float bandTop) {
    CarModel car;
    car.halfWidth = width * 0.5f;
    car.wheelbase = wheelbase;
    car.rearAxleZ = -wheelbase * 0.5f;
    // The root is the middle of the car: length 4 and wheelbase 2.5 give 3.25 ahead of the rear
    // axle and 0.75 behind it.
    car.frontFromAxle = length * 0.5f + wheelbase * 0.5f;
    car.rearFromAxle = length * 0.5f - wheelbase * 0.5f;
    car.lockDegrees = lockDegrees;
    car.bandBottom = 0.15f;
    car.bandTop = bandTop;
    return car;
}

PlanPose CarModel::AxleFromRoot(const PlanPose& root) const {
    const engine::Vec2 p = root.At(rearAxleZ, 0.0f);
    return {p.x, p.y, root.yaw};
}

ConvexFootprint CarModel::OutlineAt(const PlanPose& axle, float grow, float floor) const {
    const float f = frontFromAxle + grow, r = rearFromAxle + grow, w = halfWidth + grow;
    const float sin = std::sin(axle.yaw), cos = std::cos(axle.yaw);
    const engine::Vec2 p = axle.position(), ahead(sin, cos), right(cos, -sin);
    const auto at = [&](float a, float s) { return p + ahead * a + right * s; };
    // Front right, front left, rear left, rear right: already counter-clockwise in (X, Z), so
    // FromConvex keeps this order.
    return ConvexFootprint::FromConvex({at(f, w), at(f, -w), at(-r, -w), at(-r, w)},
                                       floor + bandBottom, floor + bandTop);
}

float CarModel::ReachFromAxle(float grow) const {
    const float w = halfWidth + grow;
    // The farthest corners are at the longer end: 3.2 ahead and 0.86 aside give about 3.31.
    const float along = std::max(frontFromAxle, rearFromAxle) + grow;
    return std::sqrt(w * w + along * along);
}

}  // namespace game
