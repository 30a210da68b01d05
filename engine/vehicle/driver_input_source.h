#pragma once
// Whoever drives the player's vehicle: the game's driver component turns the player's
// devices and controls into DriverInputs (the vehicle itself reads no device). Set it on
// the engine's PlayerSeat (player_seat.h).

#include "engine/vehicle/driver_inputs.h"

namespace engine {

class VehicleController;

class DriverInputSource {
  public:
    virtual ~DriverInputSource() = default;
    // The inputs for the coming physics step of `vehicle`, the active player vehicle.
    // Called from its BeforePhysicsStep, once per step, before it steers; may read the
    // frame's input and scene state, must not add or remove listeners or bodies.
    virtual DriverInputs DriverInputsFor(const VehicleController& vehicle) = 0;
};

}  // namespace engine
