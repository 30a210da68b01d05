/*
 * Turns raw stick and trigger readings into clamped axis values with a dead zone.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Beyond(float v, float deadZone) {
    const float a = std::fabs(v);
    if (a <= deadZone || deadZone >= 1.0f)
        return 0.0f;
    // Rescales what lies beyond the zone: a stick at 0.5 with zone 0.2 gives 0.3 / 0.8 = 0.375.
    // copysign restores the direction that fabs removed.
    return std::copysign(std::min(1.0f, (a - deadZone) / (1.0f - deadZone)), v);
}

}  // namespace

float Gamepad::Stick(int raw, float deadZone) {
    // The clamp matters on the negative side: -32768 / 32767 is slightly below -1.
    const float v = std::clamp(float(raw) / float(kAxisMax), -1.0f, 1.0f);
    return Beyond(v, std::max(0.0f, deadZone));
}

float Gamepad::Trigger(int raw, float deadZone) {
    const float v = std::clamp(float(raw) / float(kAxisMax), 0.0f, 1.0f);
    return Beyond(v, std::max(0.0f, deadZone));
}

}  // namespace engine
