#pragma once
// An on-screen pedal: the gas pedal, the brake pedal or the handbrake, held while a
// finger (or the mouse button) is down on its rect. With keepsItsContact, only a contact
// that goes down on the pedal presses it, and holds it until it lifts, wherever it slides
// (sliding onto the pedal presses nothing): pedals beside a tilt control, so that on a
// desktop the mouse can press the gas and drag sideways across the brake to steer
// (tilt_control.h). See on_screen_control.h.

#include "engine/vehicle/on_screen_control.h"

namespace engine {

class PedalControl : public OnScreenControl {
  public:
    enum class Pedal { Gas, Brake, Handbrake };

    PedalControl() = default;
    explicit PedalControl(Pedal pedal) : pedal(pedal) {}

    // Which pedal this is. Default Gas.
    Pedal pedal = Pedal::Gas;
    // A contact that pressed the pedal keeps it held until it lifts (see the top).
    // Default false: sliding off lets go.
    bool keepsItsContact = false;

    // Held this frame (as of the last refresh).
    bool held() const { return held_; }

  protected:
    void Refresh(const Input& input, float dt) override;
    void AddTo(DriverInputs& inputs) const override;

  private:
    bool held_ = false;    // see held()
    int keptContact_ = 0;  // the contact holding it (keepsItsContact), while keeping_
    bool keeping_ = false;
};

}  // namespace engine
