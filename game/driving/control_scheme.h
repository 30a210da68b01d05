#pragma once
// The on-screen driving controls a level offers on a phone: one layout for the whole
// level, chosen from the stored "Controls" setting at level start (the garage's controls
// buttons store it). The keys, the game controllers and the console's drive axes work
// with every scheme.

#include <optional>
#include <string_view>

namespace game {

enum class ControlScheme {
    TouchButtons = 0,   // steer-left / steer-right buttons and pedals
    SteeringWheel = 1,  // a wheel dragged round and pedals (the default)
    Tilt = 2,           // steering by tilting the device (the mouse on a desktop) and pedals
    Joystick = 3,       // one thumb stick: sideways steers, up is gas, down is brake
};
inline constexpr int kControlSchemeCount = 4;

// "TouchButtons", "SteeringWheel", "Tilt", "Joystick".
const char* ControlSchemeName(ControlScheme scheme);
// The scheme named so (as ControlSchemeName gives), if any.
std::optional<ControlScheme> ControlSchemeNamed(std::string_view name);
// The scheme of a stored "Controls" value: 0 buttons, 1 wheel, anything else tilt.
ControlScheme SchemeOfStoredControls(int stored);

}  // namespace game
