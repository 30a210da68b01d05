#pragma once
// Steering by tilting the device: turning the phone clockwise (as
// the player sees its screen, like a steering wheel) steers right. The tilt is the roll
// of the device about the axis out of its screen, read from the accelerometer (Input's
// acceleration()). On a device without one (a desktop) the mouse stands in, by a drag:
// while its button is held, the sideways distance from where it went down tilts, by
// maxTiltAngle per mouseTiltSpan; with the button up the device lies level. So a click
// on the gas pedal drives straight on, and pressing the gas and dragging sideways steers
// (pedals beside it keep the mouse that pressed them, see pedal_control.h). It needs no
// rect; put it on the panel it belongs to. When
// `hint` is set, its text tells the player which of the two is in use. See
// on_screen_control.h.

#include <string>

#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"

#include "engine/vehicle/on_screen_control.h"

namespace engine {

class TiltControl : public OnScreenControl {
  public:
    // Tilt for full steering lock, degrees (> deadZone). Default 25.
    float maxTiltAngle = 25.0f;
    // Tilt either way that still steers straight, degrees (>= 0). Default 3.
    float deadZone = 3.0f;
    // The device's roll that counts as level, degrees clockwise (the way the player holds
    // the phone when driving straight on); the mouse's stand-in has none. Default 0.
    float calibration = 0.0f;
    // Sideways mouse drag for maxTiltAngle, design px (> 0). Default 300.
    float mouseTiltSpan = 300.0f;
    // A label told how to steer: deviceHint with an accelerometer, mouseHint without.
    // Default none.
    Ref<Text> hint;
    std::string deviceHint = "Tilt to steer";
    std::string mouseHint = "Hold GAS, drag to steer";

    // The device's roll read from its acceleration (see Input::SetAcceleration), degrees
    // clockwise as the player sees the screen; 0 for a zero vector.
    static float RollOf(Vec3 acceleration);
    // Device tilt of the last refresh, less the calibration, degrees; > 0 clockwise (right).
    float tiltAngle() const { return tilt_; }
    // Steering asked for, −1..1.
    float steer() const;

  protected:
    void Refresh(const Input& input, float dt) override;
    void AddTo(DriverInputs& inputs) const override;

  private:
    float tilt_ = 0.0f;        // see tiltAngle()
    bool dragging_ = false;    // the mouse button is down (desktop stand-in)
    float dragStartX_ = 0.0f;  // where it went down, design px
};

}  // namespace engine
