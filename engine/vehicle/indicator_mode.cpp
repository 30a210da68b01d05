/*
 * Maps each indicator mode to a fixed string; a value outside the four enumerators falls past the
 * switch and gives "?".
 */
#include "engine/vehicle/indicator_mode.h"

namespace engine {

const char* IndicatorModeName(IndicatorMode mode) {
    switch (mode) {
        case IndicatorMode::Off:
            return "Off";
        case IndicatorMode::Left:
            return "Left";
        case IndicatorMode::Right:
            return "Right";
        case IndicatorMode::All:
            return "All";
    }
    return "?";
}

}  // namespace engine
