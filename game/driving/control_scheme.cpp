/*
 * Converts a control scheme to and from its name and reads the stored setting; the lookup by name
 * compares against ControlSchemeName, so that switch holds the one list of names.
 */
#include "game/driving/control_scheme.h"

namespace game {

const char* ControlSchemeName(ControlScheme scheme) {
    switch (scheme) {
        case ControlScheme::TouchButtons:
            return "TouchButtons";
        case ControlScheme::SteeringWheel:
            return "SteeringWheel";
        case ControlScheme::Tilt:
            return "Tilt";
        case ControlScheme::Joystick:
            return "Joystick";
    }
    return "?";
}

// The values must run from 0 without gaps up to kControlSchemeCount - 1. The match is exact, case
// included.
std::optional<ControlScheme> ControlSchemeNamed(std::string_view name) {
    for (int i = 0; i < kControlSchemeCount; ++i)
        if (name == ControlSchemeName(ControlScheme(i)))
            return ControlScheme(i);
    return std::nullopt;
}

ControlScheme SchemeOfStoredControls(int stored) {
    // A stored 3 gives Tilt too, not Joystick.
    return stored == 0   ? ControlScheme::TouchButtons
           : stored == 1 ? ControlScheme::SteeringWheel
                         : ControlScheme::Tilt;
}

}  // namespace game
