#include "engine/vehicle/chase_camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 HeadingDirection(float heading) {
    return Vec3(std::sin(heading), 0.0f, std::cos(heading));
}

// The share of the remaining gap closed in `dt` seconds at `rate` per second.
float CatchUp(float rate, float dt) {
    return rate > 0.0f ? 1.0f - std::exp(-rate * dt) : 1.0f;
}

}  // namespace

Vec3 ChaseCamera::DesiredPosition(const Vec3& origin, float heading) const {
    const float up = height + (reverseHeight - height) * back_;
    return origin - HeadingDirection(heading) * distance + Vec3(0.0f, up, 0.0f);
}

void ChaseCamera::LookAt(const Vec3& point) {
    const Vec3 d = point - transform().position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-4f && std::fabs(d.y) < 1e-4f)
        return;
    const float yaw = std::atan2(d.x, d.z);
    // A positive turn about +X tips +Z downwards.
    const float pitch = std::atan2(-d.y, flat);
    transform().SetRotation(glm::angleAxis(yaw, Vec3(0, 1, 0)) *
                            glm::angleAxis(pitch, Vec3(1, 0, 0)));
}

void ChaseCamera::OnLateUpdate() {
    VehicleController* vehicle = VehicleController::ActivePlayer(engine());
    if (!vehicle)
        return;
    const Transform& target = vehicle->transform();
    const Vec3 origin = target.position();
    const Vec3 forward = target.forward();
    const bool level = forward.x * forward.x + forward.z * forward.z > 1e-6f;
    const float facing = level ? std::atan2(forward.x, forward.z) : heading_;
    lookingBack_ = lookBackInReverse && vehicle->currentGear() < 0 && !vehicle->neutral();
    // Reversing, the view is the vehicle's turned half round.
    const float vehicleHeading = lookingBack_ ? std::remainder(facing + kPi, 2.0f * kPi) : facing;

    if (following_.get() != vehicle) {
        following_ = Ref<VehicleController>(vehicle);
        heading_ = vehicleHeading;
        back_ = lookingBack_ ? 1.0f : 0.0f;
        transform().SetPosition(DesiredPosition(origin, heading_));
    } else {
        const float dt = float(engine().time().scaledDeltaNanos()) / float(Time::kNanosPerSecond);
        if (dt <= 0.0f)
            return;
        // The short way round.
        const float turn = std::remainder(vehicleHeading - heading_, 2.0f * kPi);
        heading_ = std::remainder(heading_ + turn * CatchUp(rotationSmoothing, dt), 2.0f * kPi);
        // The higher, farther look of reversing comes and goes with the swing; once it is
        // all but gone the camera is exactly the forward one again.
        back_ += ((lookingBack_ ? 1.0f : 0.0f) - back_) * CatchUp(rotationSmoothing, dt);
        if (!lookingBack_ && back_ < 1e-3f)
            back_ = 0.0f;
        const Vec3 position = transform().position();
        transform().SetPosition(position + (DesiredPosition(origin, heading_) - position) *
                                               CatchUp(positionSmoothing, dt));
    }
    swing_ = std::fabs(std::remainder(heading_ - facing, 2.0f * kPi)) / kPi;
    const float ahead = lookAhead + (reverseLookAhead - lookAhead) * back_;
    LookAt(origin + HeadingDirection(heading_) * ahead + Vec3(0.0f, lookHeight, 0.0f));
}

}  // namespace engine
