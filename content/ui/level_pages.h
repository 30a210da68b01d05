#pragma once
// The level grid's pages: the grid shows one page of level buttons at a time, with a tab
// per page and an arrow either side to page through them. The tabs and arrows are plain
// buttons, so the mouse, a finger, a controller's focus and the console's `click` all
// reach them the same way. A level button on a page that is not shown is hidden, and a
// press of it counts for nothing, as for any hidden button.
//
// A page is any container: the grid's pages of numbered levels come first, and a page of
// other buttons can follow them (AddPage in content/scenes/level_grid.h).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {
class Button;
}

namespace content::ui {

class LevelPages : public engine::Component {
  public:
    struct Page {
        engine::Ref<engine::GameObject> root;  // what the page shows
        engine::Ref<engine::Button> tab;       // the tab that shows it (may be null)
    };
    std::vector<Page> pages;
    engine::Ref<engine::Button> prevButton;  // "PrevLevelPage"
    engine::Ref<engine::Button> nextButton;  // "NextLevelPage"
    // Numbered levels on each page of them. Default 20.
    int levelsPerPage = 20;
    // Colours of a tab: the page on show, and the others.
    engine::Color shownTab{1, 1, 1, 1};
    engine::Color otherTab{1, 1, 1, 1};
    engine::Color shownTabText{0, 0, 0, 1};
    engine::Color otherTabText{1, 1, 1, 1};

    // Shows page `page` (ignored when there is no such page) and hides the others; the
    // arrows can be pressed only where there is a page that way.
    void ShowLevelPage(int page);
    void NextLevelPage() { ShowLevelPage(shown_ + 1); }
    void PrevLevelPage() { ShowLevelPage(shown_ - 1); }
    // The page that holds level index `level` (clamped to the pages of levels).
    int PageOf(int level) const;
    // On the grid's first opening: the page of the current level (the one after the
    // level last won or skipped, the last page once every level is won). Later openings
    // keep the page the player left.
    void OnGridOpened(int levelCount);
    int shownPage() const { return shown_; }

  private:
    int shown_ = 0;
    bool opened_ = false;
};

}  // namespace content::ui
