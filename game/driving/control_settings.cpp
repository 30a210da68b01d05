/*
 * Reads, writes and formats the control settings, with the kControlSettings table supplying each
 * one's key, range and default. A change is held to its range, written to the store and then
 * announced; the driver and the panel answer by loading the store again, so the new value is not
 * passed to them.
 */
#include "game/driving/control_settings.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/driving/control_settings_panel.h"
#include "game/driving/player_driver.h"
#include "game/progress/progress_store.h"

namespace game {

const ControlSetting* FindControlSetting(std::string_view name) {
    for (const ControlSetting& s : kControlSettings)
        if (s.name == name)
            return &s;
    return nullptr;
}

namespace {
// Works by pointer distance from the table's start, so `s` must be an element of kControlSettings
// itself; a copy of one has no valid index.
std::size_t IndexOf(const ControlSetting& s) {
    return std::size_t(&s - kControlSettings.data());
}
}  // namespace

ControlSettings ControlSettings::Load(const ProgressStore& store) {
    ControlSettings out;
    for (const ControlSetting& s : kControlSettings)
        out.values[IndexOf(s)] =
            store.HasKey(s.key) ? std::clamp(store.GetInt(s.key), s.min, s.max) : s.fallback;
    return out;
}

int ControlSettings::Get(const ControlSetting& s) const {
    return values[IndexOf(s)];
}

int ControlSettings::Set(engine::Engine& e, const ControlSetting& s, int value) {
    const int held = std::clamp(value, s.min, s.max);
    // The write comes before Changed, because the listeners read the store. Without Prefs nothing
    // is written, yet they are still told.
    if (engine::Prefs* prefs = e.Find<engine::Prefs>())
        ProgressStore(*prefs).SetInt(s.key, held);
    Changed(e);
    return held;
}

void ControlSettings::Changed(engine::Engine& e) {
    if (PlayerDriver* driver = PlayerDriver::Of(e))
        driver->ApplySettings();
    if (ControlSettingsPanel* panel = ControlSettingsPanel::Of(e))
        panel->Refresh();
}

std::string FormatControlSetting(const ControlSetting& s, int value) {
    char text[32];
    switch (s.kind) {
        case ControlSetting::Kind::Percent:
            std::snprintf(text, sizeof text, "%d%%", value);
            break;
        case ControlSetting::Kind::TenthsOfDegree:
            // The sign is printed apart because whole division drops it: -5 gives 0 and 5, shown
            // as -0.5 with the degree sign in UTF-8.
            std::snprintf(text, sizeof text, "%s%d.%d\xC2\xB0", value < 0 ? "-" : "",
                          std::abs(value) / 10, std::abs(value) % 10);
            break;
        case ControlSetting::Kind::Switch:
            return value != 0 ? "On" : "Off";
    }
    return text;
}

}  // namespace game
