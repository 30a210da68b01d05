#pragma once
// The on-screen driving controls a level uses on a phone. One setting for the whole run
// (VehicleController::SetControlScheme, called by the game at level start); only the
// on-screen controls of the active scheme take effect (see on_screen_control.h). The
// keyboard and the console's drive axes work in every scheme.

namespace engine {

enum class ControlScheme {
    TouchButtons = 0,   // steer-left / steer-right buttons and pedals
    SteeringWheel = 1,  // a wheel dragged round and pedals (the default)
    Tilt = 2,           // steering by tilting the device (the mouse on a desktop) and pedals
    Joystick = 3,       // one thumb stick: sideways steers, up is gas, down is brake
};

// "TouchButtons", "SteeringWheel", "Tilt", "Joystick".
const char* ControlSchemeName(ControlScheme scheme);

}  // namespace engine
