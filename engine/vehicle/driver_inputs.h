#pragma once
// What the driver asks of a vehicle in one physics step: the pedals, the steering and the
// handbrake. Every source (keys, the console's drive axes, the on-screen controls,
// scripted drivers) fills one of these and they are merged.

#include <algorithm>

namespace engine {

struct DriverInputs {
    // Gas pedal, 0 (released) .. 1 (floored). Default 0.
    float throttle = 0.0f;
    // Brake pedal, 0 .. 1. With automatic handling it also reverses from standstill.
    // Default 0.
    float brake = 0.0f;
    // Steering target, −1 full left .. +1 full right; merged sources add up and the sum is
    // clamped. Default 0 (straight).
    float steer = 0.0f;
    // Handbrake pulled. Default false.
    bool handbrake = false;
    // How fast the steered wheels follow `steer`, as multiples of the vehicle's steerSpeed:
    // turning away from straight ahead, and turning back towards it. Each > 0 (anything
    // else counts as 1). Default 1 (the vehicle's own speed).
    float steerSpeedScale = 1.0f;
    float returnSpeedScale = 1.0f;

    // Adds another source: the stronger pedal wins, steering adds up, either handbrake,
    // the speed scales multiply.
    void Merge(const DriverInputs& other) {
        throttle = std::max(throttle, other.throttle);
        brake = std::max(brake, other.brake);
        steer += other.steer;
        handbrake = handbrake || other.handbrake;
        steerSpeedScale *= other.steerSpeedScale;
        returnSpeedScale *= other.returnSpeedScale;
    }
    // Pedals to 0..1 and steering to −1..1 (NaN counts as 0); a speed scale that is not a
    // positive number counts as 1.
    void Clamp() {
        const auto fix = [](float v, float lo) { return v == v ? std::clamp(v, lo, 1.0f) : 0.0f; };
        throttle = fix(throttle, 0.0f);
        brake = fix(brake, 0.0f);
        steer = fix(steer, -1.0f);
        const auto scale = [](float v) { return v > 0.0f && v < 1e6f ? v : 1.0f; };
        steerSpeedScale = scale(steerSpeedScale);
        returnSpeedScale = scale(returnSpeedScale);
    }
};

}  // namespace engine
