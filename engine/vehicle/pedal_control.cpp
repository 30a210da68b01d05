#include "engine/vehicle/pedal_control.h"

#include "engine/input/input.h"

namespace engine {

void PedalControl::Refresh(const Input& input, float /*dt*/) {
    if (keepsItsContact) {
        if (keeping_) {
            const Touch* t = input.FindContact(keptContact_);
            keeping_ = t && t->down();
        }
        if (!keeping_ && !input.contacts().empty()) {
            const PixelRect rect = ScreenRect();
            for (const Touch& t : input.contacts()) {
                if (t.phase == TouchPhase::Began && rect.Contains(t.position)) {
                    keeping_ = true;
                    keptContact_ = t.id;
                    break;
                }
            }
        }
        // Only a contact that went down on it: the mouse dragging from the gas to steer
        // passes over the brake without pressing it.
        held_ = keeping_;
        return;
    }
    keeping_ = false;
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
