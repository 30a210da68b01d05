/*
 * Follows one contact from press to lift: Refresh stores its deflection in value_, and AddTo later
 * splits that into steering, gas and brake.
 */
#include "engine/vehicle/joystick_control.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

void JoystickControl::Refresh(const Input& input, float /*dt*/) {
    const PixelRect rect = ScreenRect();
    const Touch* holder = nullptr;
    if (grabbed_) {
        holder = input.FindContact(contactId_);
    } else {
        for (const Touch& t : input.contacts()) {
            // A contact must begin inside the rect, so a finger sliding in from elsewhere never
            // grabs.
            if (t.phase == TouchPhase::Began && rect.Contains(t.position)) {
                holder = &t;
                grabbed_ = true;
                contactId_ = t.id;
                break;
            }
        }
    }
    // A vanished contact also ends the grab, so holder is non-null wherever grabbed_ is still true
    // below.
    if (!holder || holder->phase == TouchPhase::Ended)
        grabbed_ = false;

    Vec2 offset(0.0f);  // design px, y down
    const float travel = radius > 0.0f ? radius : 0.5f * std::min(rect.width(), rect.height());
    if (grabbed_ && travel > 0.0f) {
        offset = holder->position - rect.center();
        const float length = glm::length(offset);
        if (length > travel)
            offset *= travel / length;
    }
    value_ = Vec2(0.0f);
    if (travel > 0.0f) {
        const Vec2 deflection(offset.x / travel, -offset.y / travel);
        const float amount = glm::length(deflection);
        // Rescales the part beyond the dead zone so output starts from 0 without a jump: with
        // deadZone 0.1, a deflection of 0.55 gives 0.45 / 0.9 = 0.5.
        if (amount > deadZone && deadZone < 1.0f)
            value_ =
                deflection * (std::min(1.0f, (amount - deadZone) / (1.0f - deadZone)) / amount);
    }
    if (UiRect* k = knob.get())
        k->anchoredPosition = offset;
}

void JoystickControl::AddTo(DriverInputs& inputs) const {
    DriverInputs mine;
    mine.steer = value_.x;
    mine.throttle = std::max(0.0f, value_.y);
    mine.brake = std::max(0.0f, -value_.y);
    inputs.Merge(mine);
}

}  // namespace engine
