#include "content/scenes/own_levels_page.h"

#include <cstdlib>
#include <string>

#include "content/editor/player_levels.h"
#include "content/scenes/level_grid.h"
#include "content/ui/widgets.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/garage/main_menu.h"

namespace content {
namespace {

using namespace ui;

// Two columns of wide buttons, four rows, where the grid's numbered cells are.
constexpr engine::Vec2 kButtonSize{440, 120};
constexpr float kCaptionSize = 32.0f;  // design px: two lines of a 40-character title fit
constexpr std::size_t kOneLine = 22;   // characters that fit on one line
constexpr float kPitchX = 470.0f, kPitchY = 135.0f;
constexpr float kTopLandscape = 345.0f, kTopPortrait = 500.0f;

// Slot `slot` of a page; a button alone in its row (the page's last, `lone`) stands in the
// middle of the row rather than at its left.
engine::Vec2 Slot(int slot, float top, bool lone) {
    const int row = slot / 2, col = slot % 2;
    const float x = lone ? 0.0f : (float(col) - 0.5f) * kPitchX;
    return {x, top + kButtonSize.y * 0.5f + float(row) * kPitchY};
}

// A title on one line, or on two broken at the space nearest its middle.
std::string Caption(const std::string& title) {
    if (title.size() <= kOneLine)
        return title;
    std::size_t best = std::string::npos;
    for (std::size_t i = 0; i < title.size(); ++i)
        if (title[i] == ' ' &&
            (best == std::string::npos || std::abs(int(i) - int(title.size() / 2)) <
                                              std::abs(int(best) - int(title.size() / 2))))
            best = i;
    if (best == std::string::npos)
        return title;
    return title.substr(0, best) + "\n" + title.substr(best + 1);
}

}  // namespace

void BuildOwnLevelsPages(engine::Scene& s) {
    const PlayerLevels* own = PlayerLevels::Of(s.engine());
    engine::GameObject* menuObject = s.Find("MainMenu");
    if (!own || own->levels().empty() || !menuObject)
        return;
    engine::Ref<game::MainMenu> menu(menuObject->GetComponent<game::MainMenu>());
    const auto& levels = own->levels();
    engine::GameObject* page = nullptr;
    for (int i = 0; i < int(levels.size()); ++i) {
        const int slot = i % kOwnLevelsPerPage;
        if (slot == 0) {
            const int number = i / kOwnLevelsPerPage + 1;
            page = &AddLevelGridPage(
                s, number == 1 ? std::string("My levels") : "My levels " + std::to_string(number));
        }
        const int level = OwnLevelIndex(i);
        const bool lone = slot % 2 == 0 && i + 1 == int(levels.size());
        auto& button =
            Button(s, &page->transform(), "OwnLevelButton" + std::to_string(i),
                   {{0.5f, 0.0f}, Slot(slot, kTopLandscape, lone), kButtonSize},
                   Caption(levels[std::size_t(i)].data.title), palette::kButton, [menu, level] {
                       if (game::MainMenu* m = menu.get())
                           m->OnLevelButtonClick(level);
                   });
        Rounded(button);
        for (engine::Transform* child : button.transform().children())
            if (child->gameObject().name() == "Caption")
                if (auto* text = child->gameObject().GetComponent<engine::Text>())
                    text->fontSize = kCaptionSize;
        OnPortrait(button, {{0.5f, 0.0f}, Slot(slot, kTopPortrait, lone), kButtonSize});
    }
}

}  // namespace content
