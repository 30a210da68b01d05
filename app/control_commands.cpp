/*
 * Adds the `controls` command, which reads the control settings and can first change one. The
 * names, kinds and ranges come from the kControlSettings table, so a setting added there is
 * parsed, checked and listed here without further code. A change goes through
 * ControlSettings::Set, and the answer is then loaded from the store.
 */
#include "app/control_commands.h"

#include <charconv>
#include <string>

#include "app/console.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/driving/control_settings.h"
#include "game/progress/progress_store.h"

namespace app {

void RegisterControlCommands(Console& console, engine::Engine& e) {
    console.AddCommand(
        "controls", [&e](const Console::Args& a, Console::Json& out) -> std::optional<std::string> {
            // A name without a value is refused, so the command either lists or sets.
            if (a.words.size() != 0 && a.words.size() != 2)
                return "usage: controls [NAME VALUE]";
            engine::Prefs* prefs = e.Find<engine::Prefs>();
            if (!prefs)
                return "not available: no progress store";
            if (a.words.size() == 2) {
                const game::ControlSetting* s = game::FindControlSetting(a.words[0]);
                if (!s) {
                    std::string names;
                    for (const game::ControlSetting& k : game::kControlSettings)
                        names += (names.empty() ? "" : ", ") + std::string(k.name);
                    return "unknown setting (" + names + ")";
                }
                const std::string_view text = a.words[1];
                int value = 0;
                // For a switch, on and off map to the ends of its range, so with a range of 0 to 1
                // "on" gives 1. Other text goes on to the number parser, so a switch also takes
                // "1", while "on" for a percentage is refused.
                if (s->kind == game::ControlSetting::Kind::Switch &&
                    (text == "on" || text == "off")) {
                    value = text == "on" ? s->max : s->min;
                } else {
                    const auto [end, ec] =
                        std::from_chars(text.data(), text.data() + text.size(), value);
                    if (ec != std::errc() || end != text.data() + text.size())
                        return "expected a whole number from " + std::to_string(s->min) + " to " +
                               std::to_string(s->max);
                    // Out-of-range values are refused before Set is called, so the stored setting
                    // stays as it was.
                    if (value < s->min || value > s->max)
                        return std::string(s->name) + ": expected a whole number from " +
                               std::to_string(s->min) + " to " + std::to_string(s->max);
                }
                game::ControlSettings::Set(e, *s, value);
            }
            // Loaded after the change, so the answer shows what the store now holds and not the
            // word that was typed.
            const game::ControlSettings now =
                game::ControlSettings::Load(game::ProgressStore(*prefs));
            for (const game::ControlSetting& s : game::kControlSettings)
                out[std::string(s.name)] = now.Get(s);
            return std::nullopt;
        });
}

}  // namespace app
