/*
 * Refresh records whether a contact is down on the rect; AddTo then adds a full ±1 to steer.
 */
#include "engine/vehicle/steer_button_control.h"

namespace engine {

void SteerButtonControl::Refresh(const Input& input, float /*dt*/) {
    held_ = AnyContactInside(input);
}

void SteerButtonControl::AddTo(DriverInputs& inputs) const {
    if (held_)
        inputs.steer += side == Side::Right ? 1.0f : -1.0f;
}

}  // namespace engine
