#pragma once
// The player's inputs that come from devices rather than from on-screen controls: the
// keys (up/w gas, down/s brake, left/a and right/d steer, space handbrake), the console's
// drive axes and the game controllers' stick and triggers (input.h), merged
// (driver_inputs.h). The active player vehicle adds the on-screen controls on top; the
// on-screen steering wheel turns its picture with this steering while no finger holds it.

#include "engine/vehicle/driver_inputs.h"

namespace engine {

class Input;

DriverInputs PlayerDeviceInputs(const Input& input);

}  // namespace engine
