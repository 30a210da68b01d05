#pragma once
// An on-screen thumb stick. A finger (or the mouse button) that goes down
// on its rect grabs the stick; its offset from the rect's centre, up to `radius`, is the
// stick's position wherever the finger goes until it lifts (then the stick springs back).
// Sideways steers (right is +1); up is the gas pedal and down the brake pedal, each in
// proportion. See on_screen_control.h.

#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"
#include "engine/vehicle/on_screen_control.h"

namespace engine {

class JoystickControl : public OnScreenControl {
  public:
    // Travel of the stick from the centre to full deflection, design px; 0 takes half the
    // smaller side of the rect. Default 0.
    float radius = 0.0f;
    // Deflection (fraction of full) that still reads as centred, 0..1. Default 0.1.
    float deadZone = 0.1f;
    // The knob as drawn: its anchoredPosition is set to the stick's offset each refresh
    // (lay it out centred in the stick). Null: none. Default null.
    Ref<UiRect> knob;

    // Stick position, each axis −1..1 after the dead zone: x > 0 right, y > 0 up.
    Vec2 value() const { return value_; }
    bool grabbed() const { return grabbed_; }

  protected:
    void Refresh(const Input& input, float dt) override;
    void AddTo(DriverInputs& inputs) const override;

  private:
    Vec2 value_{0.0f};      // see value()
    bool grabbed_ = false;  // see grabbed()
    int contactId_ = 0;     // the grabbing contact's id while grabbed
};

}  // namespace engine
