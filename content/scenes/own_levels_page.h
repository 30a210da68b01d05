#pragma once
// The level grid's "My levels" pages: a button for each level the player made and saved
// in the editor (content/editor/player_levels.h), titled with the level's title. A press
// plays it in the driving scene as a level button does. Without own levels there is no
// such page.

#include "engine/core/scene.h"

namespace content {

// Own levels on each "My levels" page.
inline constexpr int kOwnLevelsPerPage = 8;

// Adds the pages to the garage's level grid (BuildLevelGrid first) and their buttons,
// "OwnLevelButton0" … in the order of the player's levels.
void BuildOwnLevelsPages(engine::Scene& scene);

}  // namespace content
