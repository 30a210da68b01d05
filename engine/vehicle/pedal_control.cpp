#include "engine/vehicle/pedal_control.h"

namespace engine {

void PedalControl::Refresh(const Input& input, float /*dt*/) {
    held_ = AnyContactInside(input);
}

void PedalControl::AddTo(DriverInputs& inputs) const {
    if (!held_)
        return;
    DriverInputs mine;
    switch (pedal) {
        case Pedal::Gas:
            mine.throttle = 1.0f;
            break;
        case Pedal::Brake:
            mine.brake = 1.0f;
            break;
        case Pedal::Handbrake:
            mine.handbrake = true;
            break;
    }
    inputs.Merge(mine);
}

}  // namespace engine
