#pragma once
// An on-screen pedal: the gas pedal, the brake pedal or the handbrake, held while a
// finger (or the mouse button) is down on its rect. See on_screen_control.h.

#include "engine/vehicle/on_screen_control.h"

namespace engine {

class PedalControl : public OnScreenControl {
  public:
    enum class Pedal { Gas, Brake, Handbrake };

    PedalControl() : OnScreenControl(ControlScheme::SteeringWheel) {}
    explicit PedalControl(Pedal pedal, ControlScheme scheme = ControlScheme::SteeringWheel)
        : OnScreenControl(scheme), pedal(pedal) {}

    // Which pedal this is. Default Gas.
    Pedal pedal = Pedal::Gas;

    // Held this frame (as of the last refresh).
    bool held() const { return held_; }

  protected:
    void Refresh(const Input& input, float dt) override;
    void AddTo(DriverInputs& inputs) const override;

  private:
    bool held_ = false;  // see held()
};

}  // namespace engine
