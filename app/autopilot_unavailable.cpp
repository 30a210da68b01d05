// The browser build has no autopilot (its planner library is not built for the page):
// the command answers as every build does for what it cannot serve.
#include "app/autopilot_commands.h"
#include "app/console.h"

namespace app {

void RegisterAutopilotCommands(Console& console, engine::Engine& /*engine*/,
                               bool /*planInBackground*/) {
    console.AddCommand("autopilot", NotAvailable("the autopilot is not part of the browser build"));
    console.AddCommand("hint", NotAvailable("the demonstration drive is the autopilot's, which "
                                            "is not part of the browser build"));
}

}  // namespace app
