#include "engine/vehicle/tilt_control.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/design_screen.h"

namespace engine {

void TiltControl::Refresh(const Input& input, float /*dt*/) {
    if (const std::optional<Vec3> a = input.acceleration()) {
        // The accelerometer points away from the ground. Turned clockwise by θ, a device
        // reads g·(−sin θ, cos θ, ·) in its screen frame.
        const float length = glm::length(*a);
        tilt_ = length > 1e-3f ? glm::degrees(std::asin(std::clamp(-a->x / length, -1.0f, 1.0f)))
                               : 0.0f;
    } else {
        const float half = 0.5f * DesignScreen::Size().x;
        const float across = std::clamp((input.pointerPosition().x - half) / half, -1.0f, 1.0f);
        tilt_ = across * maxTiltAngle;
    }
}

float TiltControl::steer() const {
    const float range = maxTiltAngle - deadZone;
    if (range <= 0.0f)
        return 0.0f;
    const float beyond = std::max(0.0f, std::fabs(tilt_) - deadZone);
    return std::copysign(std::min(1.0f, beyond / range), tilt_);
}

void TiltControl::AddTo(DriverInputs& inputs) const {
    inputs.steer += steer();
}

}  // namespace engine
