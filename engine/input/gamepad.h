#pragma once
// A game controller's sticks and triggers as driving axes: raw axis readings (SDL's
// −32768..32767 for a stick, 0..32767 for a trigger) to the −1..1 and 0..1 that
// Input::SetPadDrive takes. A worn stick never sits exactly at its centre, so a stick
// reads 0 inside its dead zone and rises from 0 just beyond it to 1 at its end (no jump at
// the zone's edge); a trigger has a small dead zone of its own against a resting finger.
// No SDL here: the app reads the device, this only maps numbers.

#include <cstdint>

namespace engine {

struct Gamepad {
    // Largest raw reading of an axis.
    static constexpr int kAxisMax = 32767;
    // Share of a stick's travel either way that reads 0. Default 0.2.
    static constexpr float kStickDeadZone = 0.2f;
    // Share of a trigger's travel that reads 0. Default 0.08.
    static constexpr float kTriggerDeadZone = 0.08f;
    // How far a stick is pushed before it counts as a step in a menu (0..1).
    static constexpr float kMenuStepThreshold = 0.6f;

    // A stick axis, −1..1 (−1 left or up, as SDL reports), 0 inside `deadZone`.
    static float Stick(int raw, float deadZone = kStickDeadZone);
    // A trigger, 0..1, 0 inside `deadZone`.
    static float Trigger(int raw, float deadZone = kTriggerDeadZone);
};

}  // namespace engine
