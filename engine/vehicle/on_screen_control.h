#pragma once
// Base of the on-screen driving controls (pedals, steer buttons, steering wheel, tilt,
// joystick): UI objects made by content. They read the Input service's contacts (fingers
// and the mouse button, see input.h) and hit-test the UiRect on their own object. They
// drive nothing by themselves: the game's driver component asks the controls it uses
// (those of the control layout the player chose) for their effect each physics step
// (Contribute) and gives the sum to the vehicle.
//
// Timing: a control brings itself up to the frame's input once per frame, the first
// time it is asked: in the first physics step of the frame when the driver reads it (so
// a pedal pressed between frames drives in that very frame, like a key), else in its own
// OnUpdate (so a control nobody reads still follows the pointer and its drawing stays
// right). Time-based behaviour (a steering wheel returning to centre) follows scaled
// time.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/pixel_rect.h"
#include "engine/vehicle/driver_inputs.h"

namespace engine {

class Input;

class OnScreenControl : public Component {
  public:
    // Brings the control up to this frame's input (once per frame) and adds its effect to
    // `inputs`.
    void Contribute(DriverInputs& inputs);

    void OnUpdate() override;

  protected:
    // Brings the control up to this frame's `input`; `dt` is the frame's scaled seconds.
    virtual void Refresh(const Input& input, float dt) = 0;
    // Adds this frame's effect to `inputs`.
    virtual void AddTo(DriverInputs& inputs) const = 0;

    // This object's UiRect as drawn, design px; an empty rect when it has none.
    PixelRect ScreenRect() const;
    // Whether a contact that is down (not Ended) lies inside the rect.
    bool AnyContactInside(const Input& input) const;

  private:
    void EnsureFresh();

    int64_t refreshedFrame_ = -1;  // frame whose input Refresh last saw
};

}  // namespace engine
