/*
 * Derives steering from a tilt angle. Refresh takes the angle from the accelerometer when there is
 * a reading, otherwise from a sideways mouse drag, and matches the hint to the source. steer()
 * turns the stored tilt into -1..1, which AddTo adds to the sum.
 */
#include "engine/vehicle/tilt_control.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine {

void TiltControl::Refresh(const Input& input, float /*dt*/) {
    if (const std::optional<Vec3> a = input.acceleration()) {
        tilt_ = RollOf(*a) - calibration;
        // Drops a drag in progress, so it cannot resume from an old start point if the readings
        // stop.
        dragging_ = false;
    } else {
        const Touch* mouse = input.FindContact(Input::kMouseId);
        if (mouse && mouse->phase == TouchPhase::Began) {
            dragging_ = true;
            dragStartX_ = mouse->position.x;
        }
        if (!mouse || !mouse->down())
            dragging_ = false;
        // The floor of 1 keeps the division below defined for a zero or negative span.
        const float span = std::max(1.0f, mouseTiltSpan);
        tilt_ = dragging_ ? std::clamp((mouse->position.x - dragStartX_) / span, -1.0f, 1.0f) *
                                maxTiltAngle
                          : 0.0f;
    }
    if (Text* label = hint.get()) {
        const std::string& wanted = input.acceleration() ? deviceHint : mouseHint;
        if (label->text != wanted)
            label->text = wanted;
    }
}

float TiltControl::RollOf(Vec3 acceleration) {
    // The accelerometer points away from the ground. Turned clockwise by θ, a device
    // reads g·(−sin θ, cos θ, ·) in its screen frame.
    const float length = glm::length(acceleration);
    return length > 1e-3f
               ? glm::degrees(std::asin(std::clamp(-acceleration.x / length, -1.0f, 1.0f)))
               : 0.0f;
}

float TiltControl::steer() const {
    const float range = maxTiltAngle - deadZone;
    if (range <= 0.0f)
        return 0.0f;
    // Measured from the edge of the dead zone: with the defaults, a tilt of 14 gives (14 - 3) /
    // (25 - 3) = 0.5.
    const float beyond = std::max(0.0f, std::fabs(tilt_) - deadZone);
    return std::copysign(std::min(1.0f, beyond / range), tilt_);
}

void TiltControl::AddTo(DriverInputs& inputs) const {
    inputs.steer += steer();
}

}  // namespace engine
