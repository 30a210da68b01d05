/*
 * Maps each scheme to a string literal, which the caller must not free.
 */
#include "engine/vehicle/control_scheme.h"

namespace engine {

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
    // Reached by values outside the enumerators, so the result is never null.
    return "?";
}

}  // namespace engine
