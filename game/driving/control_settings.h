#pragma once
// The player's own tuning of the controls, kept in the progress store under keys of their
// own (none of them is written until the player changes it; a missing key reads as the
// setting's default, an out-of-range value as the nearest allowed one):
//
//   name              store key          range, default    what it does
//   steerSensitivity  SteerSensitivity   50..200 %, 100    how fast the wheels turn
//                                                           towards the lock asked for
//   steerReturn       SteerReturn        50..200 %, 100    how fast they turn back
//                                                           to straight ahead
//   tiltDeadZone      TiltDeadZone       0..100, 30        tilt that still steers
//                                                           straight, tenths of a degree
//   tiltCalibration   TiltCalibration    -450..450, 0      the phone's roll taken as
//                                                           level, tenths of a degree
//   leftHanded        LeftHanded         0/1, 0            the on-screen controls
//                                                           mirrored left to right
//   cameraDistance    CameraDistance     70..150 %, 100    the chase view's distance
//                                                           and height
//   autoReverse       AutoReverse        0/1, 1            the brake reverses from a
//                                                           stop; off, R is chosen by the
//                                                           gear buttons
//
// The player's driver (player_driver.h) reads them at level start and whenever they
// change (ControlSettings::Changed); the settings panel and the console's `controls`
// command change them.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

class ProgressStore;

struct ControlSetting {
    enum class Kind { Percent, TenthsOfDegree, Switch };
    std::string_view name;  // the console's name
    std::string_view key;   // the store key
    Kind kind;
    int min, max, fallback;
    int step;  // one press of the panel's − / +
};

inline constexpr std::array<ControlSetting, 7> kControlSettings{{
    {"steerSensitivity", "SteerSensitivity", ControlSetting::Kind::Percent, 50, 200, 100, 10},
    {"steerReturn", "SteerReturn", ControlSetting::Kind::Percent, 50, 200, 100, 10},
    {"tiltDeadZone", "TiltDeadZone", ControlSetting::Kind::TenthsOfDegree, 0, 100, 30, 10},
    {"tiltCalibration", "TiltCalibration", ControlSetting::Kind::TenthsOfDegree, -450, 450, 0, 10},
    {"leftHanded", "LeftHanded", ControlSetting::Kind::Switch, 0, 1, 0, 1},
    {"cameraDistance", "CameraDistance", ControlSetting::Kind::Percent, 70, 150, 100, 10},
    {"autoReverse", "AutoReverse", ControlSetting::Kind::Switch, 0, 1, 1, 1},
}};

// The setting named `name` (the console's name), if any.
const ControlSetting* FindControlSetting(std::string_view name);

// The settings as the store holds them, each within its range.
struct ControlSettings {
    // By kControlSettings index. Default: every setting's default.
    std::array<int, kControlSettings.size()> values = [] {
        std::array<int, kControlSettings.size()> v{};
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = kControlSettings[i].fallback;
        return v;
    }();

    static ControlSettings Load(const ProgressStore& store);
    int Get(const ControlSetting& s) const;

    float steerSpeedScale() const { return float(Get(kControlSettings[0])) / 100.0f; }
    float returnSpeedScale() const { return float(Get(kControlSettings[1])) / 100.0f; }
    float tiltDeadZone() const { return float(Get(kControlSettings[2])) / 10.0f; }     // degrees
    float tiltCalibration() const { return float(Get(kControlSettings[3])) / 10.0f; }  // degrees
    bool leftHanded() const { return Get(kControlSettings[4]) != 0; }
    float cameraDistanceScale() const { return float(Get(kControlSettings[5])) / 100.0f; }
    bool autoReverse() const { return Get(kControlSettings[6]) != 0; }

    // Stores `value` (held to the setting's range) and tells the engine's driver and
    // settings panel; returns the value stored.
    static int Set(engine::Engine& e, const ControlSetting& s, int value);
    // Tells the player's driver and the settings panel of `e` that the store changed.
    static void Changed(engine::Engine& e);
};

// The value as the panel and the console show it: "120%", "3.0°", "On" / "Off".
std::string FormatControlSetting(const ControlSetting& s, int value);

}  // namespace game
