#pragma once
// The garage's level grid: a full-screen panel ("LevelSelect") with one numbered button per
// level, shown a page of kLevelsPerPage at a time (content/ui/level_pages.h), a tab per page
// and arrows to page through them.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace content {

// Numbered levels on each page of the grid.
inline constexpr int kLevelsPerPage = 20;

// Builds the panel and the containers of the menu's level buttons (hidden). The menu
// (MainMenu, already in the scene) builds the buttons themselves on its first OnPlay.
void BuildLevelGrid(engine::Scene& scene);

// Shows the grid, builds its buttons on the first opening and turns to the page of the
// current level then (content/ui/level_pages.h).
void OpenLevelGrid(engine::Scene& scene);

// Adds a page after the pages of numbered levels, with its own tab (named "ShowLevelPage"
// and its page index, like the others) captioned `caption`. Returns the page: a rect over
// the whole grid panel, hidden until its tab is pressed, to hold the page's buttons.
engine::GameObject& AddLevelGridPage(engine::Scene& scene, std::string caption);

}  // namespace content
