#pragma once
// The vehicle controller's gearbox: what the pedals mean in one physics step, and when
// to change gear. Pure logic (no physics), owned by VehicleController.
//
// Gears: −1 reverse, 0 the first forward gear, 1.. the higher forward gears. Forward gears
// are always chosen by speed (up near the gear's top speed, down well below the lower
// gear's); the direction is chosen by the handling:
//   - automatic (default): the gas pedal drives forward and the brake pedal brakes; once
//     the vehicle has stood still for `reverseDelay` with the brake still held (and no
//     gas), it asks for reverse, and the brake pedal then drives backwards while the gas
//     pedal brakes; the same way back to first gear with the gas held at standstill.
//   - semi-automatic: the direction is the selected gear's; the gas pedal drives that way
//     and the brake pedal only brakes.
// The gas pedal gives no drive while the brake is pressed (in reverse under automatic
// handling, the roles swap). Neutral, or a gear change in progress, gives no drive; the
// brakes still work.
//
// A gear change is asked for through Output::shiftTo; the controller runs it (its
// "ChangeGear" routine cuts the drive for the shift time, then calls SelectGear).

#include <optional>
#include <span>

namespace engine {

class Gearbox {
  public:
    // Tunables, taken from the vehicle each step.
    struct Settings {
        // Forward gear ratios, first gear first, falling; at least one. The drive force
        // in gear g is the first gear's times forwardRatios[g] / forwardRatios[0].
        // Default empty (the caller always sets it).
        std::span<const float> forwardRatios;
        // Reverse gear ratio (drive force as for a forward gear of this ratio), > 0.
        // Default 3.
        float reverseRatio = 3.0f;
        // Top speed forwards / backwards, km/h (> 0): the drive fades out over the last
        // tenth. Gear g's own top speed is topSpeed * lastRatio / forwardRatios[g].
        // Defaults 70 and 20.
        float topSpeed = 70.0f;
        float topSpeedReverse = 20.0f;
        // Below this speed (km/h, either way) the vehicle counts as standing still.
        // Default 1.
        float standstillSpeed = 1.0f;
        // Seconds standing still with the pedal held before automatic handling changes
        // direction. Default 0.3.
        float reverseDelay = 0.3f;
    };

    struct Output {
        // Drive as a fraction of the first gear's engine force, signed along the vehicle:
        // > 0 pushes forwards, < 0 backwards. Already scaled by the gear ratio and faded
        // near the top speed. Default 0.
        float drive = 0.0f;
        // Braking, 0..1 of the vehicle's brake force. Default 0.
        float brake = 0.0f;
        // A gear change to start now (gear −1 .. last forward gear), if any. Default none.
        std::optional<int> shiftTo;
    };

    // One step of `dt` seconds: gas and brake pedals 0..1, the vehicle's signed speed in
    // km/h (> 0 forwards).
    Output Step(const Settings& settings, float gas, float brakePedal, float speedKmh, float dt);

    // −1 reverse, 0 first forward gear, 1.. higher forward gears. Default 0.
    int gear() const { return gear_; }
    // Selects a gear at once (clamped to −1 .. the last forward gear of `settings`).
    void SelectGear(int gear, const Settings& settings);
    bool neutral() const { return neutral_; }
    void SetNeutral(bool neutral) { neutral_ = neutral; }
    bool semiAutomatic() const { return semiAutomatic_; }
    void SetSemiAutomatic(bool semi) { semiAutomatic_ = semi; }
    // A gear change is in progress (no drive, no new gear change asked for).
    bool shifting() const { return shifting_; }
    void SetShifting(bool shifting) { shifting_ = shifting; }

  private:
    static float Fade(float speedTowards, float top);

    int gear_ = 0;                // see gear()
    bool neutral_ = false;        // see neutral()
    bool semiAutomatic_ = false;  // see semiAutomatic()
    bool shifting_ = false;       // see shifting()
    float standstill_ = 0.0f;     // seconds stood still with the direction-changing pedal held
};

}  // namespace engine
