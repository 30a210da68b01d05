/*
 * Fills one DriverInputs per kind of device, then merges them one after another into the result.
 */
#include "engine/vehicle/player_inputs.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

DriverInputs PlayerDeviceInputs(const Input& input) {
    DriverInputs in;
    DriverInputs keys;
    keys.throttle = (input.GetKey("up") || input.GetKey("w")) ? 1.0f : 0.0f;
    keys.brake = (input.GetKey("down") || input.GetKey("s")) ? 1.0f : 0.0f;
    // Opposite keys cancel: left and right together give 1 - 1 = 0.
    keys.steer = ((input.GetKey("right") || input.GetKey("d")) ? 1.0f : 0.0f) -
                 ((input.GetKey("left") || input.GetKey("a")) ? 1.0f : 0.0f);
    keys.handbrake = input.GetKey("space");
    in.Merge(keys);

    DriverInputs axes;
    // One signed axis feeds both pedals: -0.4 gives throttle 0 and brake 0.4, so it never presses
    // both at once.
    axes.throttle = std::max(0.0f, input.driveThrottle());
    axes.brake = std::max(0.0f, -input.driveThrottle());
    axes.steer = input.driveSteer();
    in.Merge(axes);

    DriverInputs pad;
    pad.throttle = input.padThrottle();
    pad.brake = input.padBrake();
    pad.steer = input.padSteer();
    in.Merge(pad);
    return in;
}

}  // namespace engine
