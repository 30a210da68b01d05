#pragma once
// Steering by tilting the device, for the tilt scheme: turning the phone clockwise (as
// the player sees its screen, like a steering wheel) steers right. The tilt is the roll
// of the device about the axis out of its screen, read from the accelerometer (Input's
// acceleration()). On a device without one (a desktop) the mouse's horizontal position
// across the screen stands in: the centre is straight ahead, an edge is maxTiltAngle.
// It needs no rect; put it on the tilt panel. See on_screen_control.h.

#include "engine/vehicle/on_screen_control.h"

namespace engine {

class TiltControl : public OnScreenControl {
  public:
    TiltControl() : OnScreenControl(ControlScheme::Tilt) {}

    // Tilt for full steering lock, degrees (> deadZone). Default 25.
    float maxTiltAngle = 25.0f;
    // Tilt either way that still steers straight, degrees (>= 0). Default 3.
    float deadZone = 3.0f;

    // Device tilt of the last refresh, degrees; > 0 clockwise (right).
    float tiltAngle() const { return tilt_; }
    // Steering asked for, −1..1.
    float steer() const;

  protected:
    void Refresh(const Input& input, float dt) override;
    void AddTo(DriverInputs& inputs) const override;

  private:
    float tilt_ = 0.0f;  // see tiltAngle()
};

}  // namespace engine
