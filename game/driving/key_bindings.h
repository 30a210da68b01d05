#pragma once
// Which keyboard keys drive: read from the game's data (content/data/controls.json,
// validated on load) into the driver component. Key names are the Input service's
// (input.h). Any key of an action holds it; an action with no key is never pressed by the
// keyboard.

#include <string>
#include <vector>

namespace game {

struct KeyBindings {
    std::vector<std::string> gas;         // the gas pedal, full
    std::vector<std::string> brake;       // the brake pedal, full (reverses from standstill)
    std::vector<std::string> steerLeft;   // full lock left
    std::vector<std::string> steerRight;  // full lock right
    std::vector<std::string> handbrake;   // the handbrake
};

}  // namespace game
