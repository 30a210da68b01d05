// The browser build has no autopilot (its planner library is not built for the page), so
// it cannot prove a level winnable: the editor's check answers "not available" there and
// nothing can be saved or imported.
#include "app/editor_commands.h"

namespace app {

content::DraftCheckMaker EditorCheckMaker() {
    return nullptr;
}

}  // namespace app
