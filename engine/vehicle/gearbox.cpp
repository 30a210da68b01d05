#include "engine/vehicle/gearbox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"

namespace engine {
namespace {

// Upshift above this fraction of the gear's own top speed.
constexpr float kUpshiftAt = 0.9f;
// Downshift below this fraction of the lower gear's own top speed (hysteresis).
constexpr float kDownshiftAt = 0.6f;

}  // namespace

float Gearbox::Fade(float speedTowards, float top) {
    // Full drive up to 90 % of the top speed, none at the top speed.
    return std::clamp((top - speedTowards) / (0.1f * top), 0.0f, 1.0f);
}

void Gearbox::SelectGear(int gear, const Settings& settings) {
    const int last = int(settings.forwardRatios.size()) - 1;
    gear_ = std::clamp(gear, -1, std::max(last, 0));
    standstill_ = 0.0f;
}

Gearbox::Output Gearbox::Step(const Settings& s, float gas, float brakePedal, float speedKmh,
                              float dt) {
    SPOTON_ASSERT(!s.forwardRatios.empty(), "a gearbox needs at least one forward gear");
    const int last = int(s.forwardRatios.size()) - 1;
    if (gear_ > last)
        gear_ = last;
    Output out;
    const bool reverse = gear_ < 0;
    const bool stopped = std::fabs(speedKmh) <= s.standstillSpeed;

    // Which pedal pushes and which one brakes.
    float push = gas;
    float brake = brakePedal;
    if (!semiAutomatic_ && reverse)
        std::swap(push, brake);
    out.brake = brake;

    // Automatic handling: change direction after standing still with the "brake" held.
    if (!semiAutomatic_ && !shifting_ && stopped && brake > 0.0f && push == 0.0f) {
        standstill_ += dt;
        // (a sum of float steps falls a hair short of the exact multiple)
        if (standstill_ + 1e-4f >= s.reverseDelay) {
            out.shiftTo = reverse ? 0 : -1;
            standstill_ = 0.0f;
        }
    } else {
        standstill_ = 0.0f;
    }

    // Forward gears by speed: up only while driving, down whenever the speed falls.
    if (!reverse && !shifting_ && !out.shiftTo) {
        const float lastRatio = s.forwardRatios[std::size_t(last)];
        const auto gearTop = [&](int g) {
            return s.topSpeed * lastRatio / s.forwardRatios[std::size_t(g)];
        };
        if (gear_ < last && push > 0.0f && brake == 0.0f && speedKmh > kUpshiftAt * gearTop(gear_))
            out.shiftTo = gear_ + 1;
        else if (gear_ > 0 && speedKmh < kDownshiftAt * gearTop(gear_ - 1))
            out.shiftTo = gear_ - 1;
    }

    if (neutral_ || shifting_ || brake > 0.0f || push <= 0.0f)
        return out;
    const float ratio = reverse ? s.reverseRatio : s.forwardRatios[std::size_t(gear_)];
    const float scale = ratio / s.forwardRatios[0];
    if (reverse)
        out.drive = -push * scale * Fade(-speedKmh, s.topSpeedReverse);
    else
        out.drive = push * scale * Fade(speedKmh, s.topSpeed);
    return out;
}

}  // namespace engine
