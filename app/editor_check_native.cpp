// Native builds prove the player's levels with the autopilot and every vehicle.
#include "app/editor_commands.h"
#include "content/editor/autopilot_check.h"

namespace app {

content::DraftCheckMaker EditorCheckMaker() {
    return content::AutopilotCheckMaker();
}

}  // namespace app
