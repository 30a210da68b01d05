#pragma once
// Which turn-signal lamps blink (VehicleController::SetIndicatorMode).

namespace engine {

enum class IndicatorMode {
    Off,    // no lamp blinks
    Left,   // the left lamps blink
    Right,  // the right lamps blink
    All,    // every indicator lamp blinks: the hazard lights
};

// "Off", "Left", "Right", "All".
const char* IndicatorModeName(IndicatorMode mode);

}  // namespace engine
