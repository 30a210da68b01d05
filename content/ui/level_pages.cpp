/*
 * Every page change goes through ShowLevelPage, from the arrows' methods and from the grid's first
 * opening alike, and it brings the page roots, tab colours and arrows in line with `shown_`. Pages
 * and level indices count from 0.
 */
#include "content/ui/level_pages.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/progress_store.h"

namespace content::ui {
namespace {

// The tab's caption: the Text on the tab or on one of its children.
engine::Text* CaptionOf(engine::Button& tab) {
    if (auto* text = tab.gameObject().GetComponent<engine::Text>())
        return text;
    for (engine::Transform* child : tab.transform().children())
        if (auto* text = child->gameObject().GetComponent<engine::Text>())
            return text;
    return nullptr;
}

}  // namespace

// A page out of range returns before anything changes, so stepping past either end keeps the
// current page.
void LevelPages::ShowLevelPage(int page) {
    if (page < 0 || page >= int(pages.size()))
        return;
    shown_ = page;
    for (int i = 0; i < int(pages.size()); ++i) {
        const Page& p = pages[std::size_t(i)];
        const bool on = i == page;
        if (engine::GameObject* root = p.root.get(); root && root->activeSelf() != on)
            root->SetActive(on);
        if (engine::Button* tab = p.tab.get()) {
            if (auto* face = tab->gameObject().GetComponent<engine::Image>())
                face->color = on ? shownTab : otherTab;
            if (engine::Text* caption = CaptionOf(*tab))
                caption->color = on ? shownTabText : otherTabText;
        }
    }
    // With 3 pages, page 2 leaves the previous arrow usable and the next one not, as 2 + 1 < 3
    // fails.
    if (engine::Button* prev = prevButton.get())
        prev->SetInteractable(page > 0);
    if (engine::Button* next = nextButton.get())
        next->SetInteractable(page + 1 < int(pages.size()));
}

// With 20 per page, level 19 is on page 0 and level 20 on page 1. A page size below 1 counts as 1,
// which avoids dividing by zero.
int LevelPages::PageOf(int level) const {
    const int perPage = std::max(1, levelsPerPage);
    return std::max(0, level) / perPage;
}

void LevelPages::OnGridOpened(int levelCount) {
    if (opened_)
        return;
    opened_ = true;
    if (levelCount <= 0)
        return ShowLevelPage(0);
    // The stored index may lie past the end: of 60 levels, 60 is clamped to 59, on page 2.
    const int current = game::ProgressStore::Of(*this).GetInt(game::ProgressStore::kCurrentLevel);
    ShowLevelPage(PageOf(std::clamp(current, 0, levelCount - 1)));
}

}  // namespace content::ui
