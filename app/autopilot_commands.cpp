/*
 * Adds the `hint` and `autopilot` commands to the console and gives the engine the demonstration
 * pilot. Each handler looks up the driving scene's objects anew when its command runs, so it works
 * across scene changes and answers an error where the scene is needed but absent. The `autopilot`
 * command checks its words first, then changes the pilot component on the game manager's object,
 * and ends by describing the pilot as it now stands.
 */
#include "app/autopilot_commands.h"

#include <charconv>
#include <memory>
#include <string>

#include "app/console.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/autopilot_demo.h"
#include "game/level/game_manager.h"
#include "game/level/show_me.h"

namespace app {
namespace {

using Json = Console::Json;
using Args = Console::Args;

// Takes a null pilot: the answer is then just "enabled": false, which is how the bare command
// answers outside the driving scene or before the first `on`.
void Describe(const game::Autopilot* pilot, Json& out) {
    out["enabled"] = pilot && pilot->enabled();
    if (!pilot)
        return;
    const game::Autopilot::Report& r = pilot->report();
    out["phase"] = game::Autopilot::PhaseName(pilot->phase());
    out["seed"] = pilot->seed;
    out["plans"] = r.plans;
    out["replans"] = r.replans;
    out["plannedLength"] = r.plannedLength;
    out["directionChanges"] = pilot->path().DirectionChanges();
    out["margin"] = r.margin;
    out["problem"] = r.problem;
}

}  // namespace

void RegisterAutopilotCommands(Console& console, engine::Engine& e, bool planInBackground) {
    // The demonstration drives ("Show me") are the autopilot's, planned as it plans here.
    e.Provide<game::DemoPilot>(std::make_unique<game::AutopilotDemo>(planInBackground));
    console.AddCommand("hint", [&e](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: hint";
        game::ShowMe* show = game::ShowMe::Of(e);
        if (!show)
            return "not in the driving scene";
        if (!show->StartDemonstration())
            return "no level to demonstrate";
        out["demonstration"] = show->demonstrating();
        return std::nullopt;
    });
    console.AddCommand(
        "autopilot",
        [&e, planInBackground](const Args& a, Json& out) -> std::optional<std::string> {
            game::GameManager* gm = game::GameManager::Instance(e);
            game::Autopilot* pilot =
                gm ? gm->gameObject().GetComponent<game::Autopilot>() : nullptr;
            if (a.words.empty()) {
                Describe(pilot, out);
                return std::nullopt;
            }
            const bool on = a.words[0] == "on";
            // `on` may carry one more word, `off` none: "on 7" passes, "off 7" gets the usage
            // text.
            if ((!on && a.words[0] != "off") || a.words.size() > (on ? 2u : 1u))
                return "usage: autopilot [on [SEED] | off]";
            uint32_t seed = 1;
            if (a.words.size() == 2) {
                const std::string_view w = a.words[1];
                auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), seed);
                // Both tests are needed: "12x" parses as 12 but stops before the end, and
                // 4294967296 overflows and sets `ec`. A minus sign is refused too, as the type is
                // unsigned.
                if (ec != std::errc() || p != w.data() + w.size())
                    return "the seed is a whole number from 0 to 4294967295";
            }
            if (!gm)
                return "not in the driving scene";
            if (on) {
                if (!pilot)
                    pilot = &gm->gameObject().AddComponent<game::Autopilot>();
                // The seed and planning mode are in place before the off-and-on below, so the
                // fresh start runs with them.
                pilot->seed = seed;
                pilot->planInBackground = planInBackground;
                pilot->SetEnabled(false);  // a fresh start, even when it was on
                pilot->SetEnabled(true);
            } else if (pilot) {
                pilot->SetEnabled(false);
            }
            Describe(pilot, out);
            return std::nullopt;
        });
}

}  // namespace app
