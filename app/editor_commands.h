#pragma once
// Console commands of the level editor (content/editor/level_editor.h), on the same draft
// the editor's screen shows:
//   editor new | show | list
//   editor place KIND X Z YAW [W H L] | move I X Z | rotate I YAW | remove I
//   editor spawn X Z YAW | bay X Z YAW | lot X0 Z0 X1 Z1 | title TEXT… | setting NAME
//   editor check            runs the check to its end while the frames go on
//   editor check start | check status | check cancel
//   editor save NAME | open NAME | export NAME FILE
// Also the level files' way in and out of the game for the command line (--import-level,
// --export-level), which run without a window.

#include <filesystem>
#include <string>

#include "app/console.h"
#include "content/editor/draft_check.h"

namespace engine {
class Engine;
}

namespace app {

// How this build checks drafts: the autopilot natively; none in the browser.
content::DraftCheckMaker EditorCheckMaker();

// The player's levels folder under a data folder.
std::filesystem::path LevelsFolder(const std::filesystem::path& dataDir);

void RegisterEditorCommands(Console& console, engine::Engine& engine,
                            Console::FrameDriver advanceFrame);

// Reads a level file (at most PlayerLevels::kMaxFileBytes), validates it as the built-in
// levels are, proves it with the autopilot and every vehicle, and stores it among the
// player's levels in `dataDir` under a name made from the file's name. Returns the process
// exit code (0 stored, 1 unreadable or invalid, 2 not winnable, 3 not stored) and writes
// one line saying what happened to `message`.
int ImportLevelFile(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                    std::string& message);
// Writes saved level NAME of `dataDir` to `file` (never over an existing file).
int ExportLevelFile(const std::string& name, const std::filesystem::path& file,
                    const std::filesystem::path& dataDir, std::string& message);

}  // namespace app
