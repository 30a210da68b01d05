/*
 * Turns the circular drag of one contact into a wheel angle. Refresh grabs, adds up the swept
 * angle or unwinds it, then has ApplyRotation draw the result. AddTo reads only wheelAngle_, so
 * the drawn shownAngle_ never feeds back into this control's steering.
 */
#include "engine/vehicle/steering_wheel_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

bool SteeringWheelControl::PointerAngle(Vec2 point, float& degrees) const {
    const PixelRect rect = ScreenRect();
    const Vec2 d = point - rect.center();
    const float halfSize = 0.5f * std::min(rect.width(), rect.height());
    if (glm::length(d) <= centreDeadRadius * halfSize)
        return false;
    // Screen y grows downwards, so atan2 grows clockwise on screen.
    degrees = glm::degrees(std::atan2(d.y, d.x));
    return true;
}

void SteeringWheelControl::Refresh(const Input& input, float dt) {
    if (!grabbed_ && !input.contacts().empty()) {
        const PixelRect rect = ScreenRect();
        for (const Touch& t : input.contacts()) {
            if (t.phase == TouchPhase::Began && rect.Contains(t.position)) {
                grabbed_ = true;
                contactId_ = t.id;
                // The grab only sets the reference angle; turning starts with a later refresh.
                // When the press is too near the centre, hasAngle_ stays false until the first
                // usable angle, which then becomes the reference.
                hasAngle_ = PointerAngle(t.position, lastAngle_);
                break;
            }
        }
    } else if (grabbed_) {
        const Touch* t = input.FindContact(contactId_);
        if (t) {
            float angle = 0.0f;
            if (PointerAngle(t->position, angle)) {
                if (hasAngle_) {
                    // The short way round from the last angle: a drag never sweeps more
                    // than half a turn between two frames.
                    const float swept = std::remainder(angle - lastAngle_, 360.0f);
                    // Crossing the ±180 seam stays a small step: from 170 to -170 the raw
                    // difference is -340, which remainder turns into 20 clockwise.
                    wheelAngle_ = std::clamp(wheelAngle_ + swept, -maxWheelAngle, maxWheelAngle);
                }
                lastAngle_ = angle;
                hasAngle_ = true;
            }
        }
        // Tested after the turn above, so movement in the lifting frame still counts, and the
        // return to centre starts in this same refresh.
        if (!t || t->phase == TouchPhase::Ended)
            grabbed_ = false;
    }
    if (!grabbed_) {
        const float step = returnSpeed * dt;
        // Stops at exactly 0, so the return cannot overshoot and ApplyRotation's comparison with 0
        // can succeed.
        wheelAngle_ = wheelAngle_ > 0.0f ? std::max(0.0f, wheelAngle_ - step)
                                         : std::min(0.0f, wheelAngle_ + step);
    }
    ApplyRotation();
}

void SteeringWheelControl::ApplyRotation() {
    shownAngle_ = wheelAngle_;
    if (!grabbed_ && wheelAngle_ == 0.0f) {
        if (const VehicleController* car = VehicleController::ActivePlayer(engine()))
            shownAngle_ = std::clamp(car->steerInput(), -1.0f, 1.0f) * maxWheelAngle;
    }
    transform().SetLocalRotation(glm::angleAxis(glm::radians(-shownAngle_), Vec3(0, 0, 1)));
}

void SteeringWheelControl::AddTo(DriverInputs& inputs) const {
    if (maxWheelAngle > 0.0f)
        inputs.steer += wheelAngle_ / maxWheelAngle;
}

}  // namespace engine
