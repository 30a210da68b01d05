#pragma once
// Base of the on-screen driving controls (pedals, steer buttons, steering wheel, tilt,
// joystick): UI objects made by content, each belonging to the panel of one control
// scheme. They read the Input service's contacts (fingers and the mouse button, see
// input.h) and hit-test the UiRect on their own object.
//
// A control takes effect while it is active and enabled and its `scheme` is the active
// control scheme (VehicleController::controlScheme()); the active player vehicle merges
// the effect of every such control of its engine into its driver inputs, with the keys
// and the drive axes. A control of another scheme still follows the pointer (so its
// drawing stays right) but is ignored.
//
// Timing: a control brings itself up to the frame's input once per frame, the first
// time it is asked: in the first physics step of the frame when a vehicle reads it (so a
// pedal pressed between frames drives in that very frame, like a key), else in its own
// OnUpdate. Time-based behaviour (a steering wheel returning to centre) follows scaled
// time.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/pixel_rect.h"
#include "engine/vehicle/control_scheme.h"
#include "engine/vehicle/driver_inputs.h"

namespace engine {

class Engine;
class Input;

class OnScreenControl : public Component {
  public:
    // The scheme whose panel holds this control. Default: the control type's own scheme
    // (pedals: SteeringWheel; set it to the panel's scheme).
    ControlScheme scheme;

    // Active and enabled, and its scheme is the active control scheme.
    bool InEffect() const;

    // Merges the effect of every control of `engine` that is in effect into `inputs`, in
    // the order the controls were enabled.
    static void GatherInputs(const Engine& engine, DriverInputs& inputs);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  protected:
    explicit OnScreenControl(ControlScheme ownScheme) : scheme(ownScheme) {}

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
