/*
 * Turns the panel's button presses into changes of the stored settings and shows the results. The
 * panel keeps no values of its own: a press loads the stored ones, works out the new one and
 * passes it to ControlSettings::Set, whose notice comes back as Refresh. A change made elsewhere
 * through Set therefore reaches the labels the same way.
 */
#include "game/driving/control_settings_panel.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/vehicle/tilt_control.h"
#include "game/progress/progress_store.h"

namespace game {

void ControlSettingsPanel::OnCreate() {
    SceneControllers::Set(*this);
}

void ControlSettingsPanel::OpenControlSettings() {
    if (Note)
        Note->text.clear();
    // Done before the panel is activated, so it appears with current values.
    Refresh();
    if (Panel)
        Panel->SetActive(true);
}

void ControlSettingsPanel::CloseControlSettings() {
    if (Panel)
        Panel->SetActive(false);
}

ControlSettings ControlSettingsPanel::Stored() const {
    engine::Prefs* prefs = engine().Find<engine::Prefs>();
    return prefs ? ControlSettings::Load(ProgressStore(*prefs)) : ControlSettings{};
}

// Needs no range check, as Set clamps: raising a percentage of 200 with a maximum of 200 leaves
// 200.
void ControlSettingsPanel::Step(const ControlSetting& s, int steps) {
    const ControlSettings now = Stored();
    ControlSettings::Set(engine(), s, now.Get(s) + steps * s.step);
}

void ControlSettingsPanel::Lower(const ControlSetting& s) {
    Step(s, -1);
}

void ControlSettingsPanel::Raise(const ControlSetting& s) {
    Step(s, 1);
}

void ControlSettingsPanel::Toggle(const ControlSetting& s) {
    const ControlSettings now = Stored();
    ControlSettings::Set(engine(), s, now.Get(s) == s.min ? s.max : s.min);
}

void ControlSettingsPanel::CalibrateTilt() {
    const engine::Input* input = engine().Find<engine::Input>();
    const auto acceleration = input ? input->acceleration() : std::nullopt;
    const ControlSetting& calibration = *FindControlSetting("tiltCalibration");
    if (!acceleration) {
        if (Note)
            Note->text = "No tilt sensor on this device";
        return;
    }
    const float roll = engine::TiltControl::RollOf(*acceleration);
    // Degrees become tenths, rounded to the nearest: a roll of 12.34 is stored as 123. A roll
    // beyond 45 degrees is held at 450, and the note shows that held value because it uses what
    // Set returns.
    const int stored = ControlSettings::Set(engine(), calibration, int(std::lround(roll * 10.0f)));
    if (Note)
        Note->text = "Level is now " + FormatControlSetting(calibration, stored);
}

void ControlSettingsPanel::Refresh() {
    const ControlSettings now = Stored();
    for (std::size_t i = 0; i < kControlSettings.size(); ++i) {
        engine::Text* label = Values[i].get();
        if (!label)
            continue;
        const std::string text = FormatControlSetting(kControlSettings[i], now.values[i]);
        // An unchanged label is not written to.
        if (label->text != text)
            label->text = text;
    }
}

}  // namespace game
