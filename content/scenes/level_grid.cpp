#include "content/scenes/level_grid.h"

#include <algorithm>
#include <string>

#include "content/look/icons.h"
#include "content/look/icons_ui.h"
#include "content/scenes/loading_screen_ui.h"
#include "content/ui/level_pages.h"
#include "content/ui/screen_layout.h"
#include "content/ui/star_row_ui.h"
#include "content/ui/widgets.h"
#include "engine/core/assert.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/garage/level_button.h"
#include "game/garage/main_menu.h"

namespace content {
namespace {

using engine::GameObject;
using game::MainMenu;
using namespace ui;

// Height of the banner's strip at the top of a portrait screen (the banner is 90 px tall).
constexpr float kBannerStrip = 100.0f;

// The level button as made (design px), and the scale its cells draw it at.
constexpr engine::Vec2 kButtonSize{150, 140};
constexpr float kCellScale = 1.1f;
constexpr float kCellW = kButtonSize.x * kCellScale, kCellH = kButtonSize.y * kCellScale;

// One arrangement of the grid: where the tabs, the cells and the arrows go. The distances
// from the top are those on the smallest screen of the orientation (1080 or 1920 design px
// tall); the title, tabs, cells and arrows hang from the screen's middle, so that a taller
// screen (a 4:3 window, a long phone upright) has them in the middle rather than high up
// over an empty band.
struct GridShape {
    float middle;  // the smallest screen's middle, from its top
    int columns;
    float tabsY;    // centre of the tab row, from the top
    float top;      // top of the first row of cells
    float pitchX;   // from one cell's centre to the next, across
    float pitchY;   // and down
    float arrowsY;  // centre of the arrows, from the top
    float arrowsX;  // distance of each arrow's centre from the screen's middle
    engine::Vec2 arrowSize;
};
// Landscape: five across, four down, the arrows either side of the grid. The last row ends
// at 1003 px, above the smallest landscape screen's bottom (1080).
constexpr GridShape kLandscape{
    540.0f, 5,         280.0f, 345.0f, 196.0f, 168.0f, 345.0f + (3 * 168.0f + kCellH) / 2,
    565.0f, {120, 220}};
// Portrait: four across, five down under the banner's strip, the arrows under the grid
// where a thumb reaches them.
constexpr GridShape kPortrait{960.0f, 4,       430.0f, 500.0f,    210.0f,
                              175.0f, 1455.0f, 150.0f, {260, 110}};

constexpr engine::Vec2 kTabSize{220, 80};
constexpr float kTabGap = 20.0f;

// A place of the grid's block: `fromTop` on the smallest screen, anchored to the middle.
Place InBlock(const GridShape& g, engine::Vec2 fromTop, engine::Vec2 size) {
    return {{0.5f, 0.5f}, {fromTop.x, fromTop.y - g.middle}, size};
}

// The centre of cell `slot` (its place on its page), from the top centre of the screen.
engine::Vec2 CellCentre(const GridShape& g, int slot) {
    const int row = slot / g.columns, col = slot % g.columns;
    return {(float(col) - float(g.columns - 1) * 0.5f) * g.pitchX,
            g.top + kCellH * 0.5f + float(row) * g.pitchY};
}

GameObject* Grid(engine::Scene& s) {
    return s.Find("LevelSelect");
}

LevelPages* PagesOf(engine::Scene& s) {
    GameObject* grid = Grid(s);
    return grid ? grid->GetComponent<LevelPages>() : nullptr;
}

// Puts the tabs in one centred row.
void LayOutTabs(LevelPages& pages) {
    const int n = int(pages.pages.size());
    for (int p = 0; p < n; ++p) {
        engine::Button* tab = pages.pages[std::size_t(p)].tab.get();
        if (!tab)
            continue;
        auto* rect = tab->gameObject().GetComponent<engine::UiRect>();
        const float x = (float(p) - float(n - 1) * 0.5f) * (kTabSize.x + kTabGap);
        rect->anchoredPosition = InBlock(kLandscape, {x, kLandscape.tabsY}, kTabSize).position;
        if (rect->portrait)
            rect->portrait->anchoredPosition =
                InBlock(kPortrait, {x, kPortrait.tabsY}, kTabSize).position;
    }
}

// A page: a rect over the whole grid panel, and its tab.
GameObject& NewPage(engine::Scene& s, LevelPages& pages, const std::string& caption) {
    GameObject& grid = pages.gameObject();
    const int index = int(pages.pages.size());
    auto& page = s.CreateObject("LevelPage" + std::to_string(index), &grid.transform());
    page.AddComponent<engine::UiRect>().Stretch();
    engine::Ref<LevelPages> ref(&pages);
    auto& tab = Button(s, &grid.transform(), "ShowLevelPage" + std::to_string(index),
                       InBlock(kLandscape, {0, kLandscape.tabsY}, kTabSize), caption,
                       palette::kButton, [ref, index] {
                           if (LevelPages* p = ref.get())
                               p->ShowLevelPage(index);
                       });
    OnPortrait(tab, InBlock(kPortrait, {0, kPortrait.tabsY}, kTabSize));
    pages.pages.push_back({&page, tab.GetComponent<engine::Button>()});
    LayOutTabs(pages);
    pages.ShowLevelPage(pages.shownPage());
    return page;
}

engine::TemplateRef LevelButtonTemplate() {
    return engine::MakeTemplate("LevelButton", [](GameObject& root) {
        engine::Scene& s = root.scene();
        auto& rect = root.AddComponent<engine::UiRect>();
        rect.sizeDelta = kButtonSize;
        root.AddComponent<engine::Image>().color = palette::kButton;
        // A locked level's button is disabled, and its look is the LockedImage: the
        // button's grey half-transparent disabled tint on top of it would make the number
        // and the lock hard to read.
        root.AddComponent<engine::Button>().disabledColor = engine::Color::White();
        auto& info = root.AddComponent<game::LevelButton>();
        auto& unlocked = Panel(s, &root.transform(), "UnlockedImage",
                               {{0.5f, 0.5f}, {0, 0}, kButtonSize}, palette::kOpen);
        auto& locked = Panel(s, &root.transform(), "LockedImage",
                             {{0.5f, 0.5f}, {0, 0}, kButtonSize}, palette::kLocked);
        Label(s, &locked.transform(), "LockMark", {{0.5f, 1.0f}, {0, -24}, {150, 40}}, "locked",
              26.0f, palette::kInk);
        auto& padlock = Panel(s, &locked.transform(), "Padlock",
                              {{1.0f, 0.0f}, {-7, 7}, {30, 30}, {1, 0}}, palette::kInk);
        padlock.GetComponent<engine::Image>()->sprite = look::kPadlockSprite;
        padlock.GetComponent<engine::Image>()->raycastTarget = false;
        auto& current = Panel(s, &root.transform(), "Current", {{0.5f, 0.5f}, {0, 0}, kButtonSize},
                              palette::kAccent);
        for (auto* image : {&unlocked, &locked, &current}) {
            image->GetComponent<engine::Image>()->raycastTarget = false;
            image->SetActive(false);
        }
        auto& number = Label(s, &root.transform(), "LevelNumber",
                             {{0.5f, 0.5f}, {0, -16}, {150, 90}}, "1", 64.0f);
        // The level's best stars under the number (hidden on a locked level).
        info.Stars = &BuildStarRow(s, &root.transform(), "Stars",
                                   {{0.5f, 1.0f}, {0, -24}, {132, 40}}, 38.0f, 44.0f);
        info.lockedImage = &locked;
        info.unlockedImage = &unlocked;
        info.Current = &current;
        info.LevelNumber = number.GetComponent<engine::Text>();
    });
}

}  // namespace

void BuildLevelGrid(engine::Scene& s) {
    MainMenu& menu = *s.Find("MainMenu")->GetComponent<MainMenu>();
    menu.LevelButtonTemplate = LevelButtonTemplate();
    engine::SpriteLibrary::Of(s.engine()).Register(look::kPadlockSprite, look::Padlock());
    auto& panel = FullPanel(s, nullptr, "LevelSelect", {0.03f, 0.04f, 0.06f, 0.98f});
    engine::Transform* t = &panel.transform();
    // The banner stays up over the grid (top centre): in portrait, where it spans most of
    // the width, the Back button, the title and the grid move down under it.
    OnPortrait(Label(s, t, "LevelSelectTitle", InBlock(kLandscape, {0, 170}, {1200, 100}),
                     "Choose a level", 72.0f, palette::kAccent),
               InBlock(kPortrait, {0, 170 + kBannerStrip + 40}, {1000, 100}));
    OnPortrait(IconButton(s, t, "Back", {{0.0f, 0.0f}, {60, 50}, {200, 90}, {0, 0}},
                          look::UiIconSprite(look::UiIcon::Back), "Back", palette::kButton,
                          [&panel] { panel.SetActive(false); }),
               {{0.0f, 0.0f}, {layout::kEdge, 50 + kBannerStrip}, {200, 90}, {0, 0}});

    auto& pages = panel.AddComponent<LevelPages>();
    pages.levelsPerPage = kLevelsPerPage;
    pages.shownTab = palette::kAccent;
    pages.shownTabText = palette::kNight;
    pages.otherTab = palette::kButton;
    pages.otherTabText = engine::Color::White();
    const engine::Ref<LevelPages> ref(&pages);
    auto& prev = IconButton(
        s, t, "PrevLevelPage",
        InBlock(kLandscape, {-kLandscape.arrowsX, kLandscape.arrowsY}, kLandscape.arrowSize),
        look::UiIconSprite(look::UiIcon::ChevronLeft), "", palette::kButton, [ref] {
            if (LevelPages* p = ref.get())
                p->PrevLevelPage();
        });
    OnPortrait(prev,
               InBlock(kPortrait, {-kPortrait.arrowsX, kPortrait.arrowsY}, kPortrait.arrowSize));
    auto& next = IconButton(
        s, t, "NextLevelPage",
        InBlock(kLandscape, {kLandscape.arrowsX, kLandscape.arrowsY}, kLandscape.arrowSize),
        look::UiIconSprite(look::UiIcon::ChevronRight), "", palette::kButton, [ref] {
            if (LevelPages* p = ref.get())
                p->NextLevelPage();
        });
    OnPortrait(next,
               InBlock(kPortrait, {kPortrait.arrowsX, kPortrait.arrowsY}, kPortrait.arrowSize));
    pages.prevButton = prev.GetComponent<engine::Button>();
    pages.nextButton = next.GetComponent<engine::Button>();

    const int count = int(menu.Content.size());
    for (int first = 0; first < count; first += kLevelsPerPage) {
        const int last = std::min(count, first + kLevelsPerPage);
        GameObject& page =
            NewPage(s, pages, std::to_string(first + 1) + "-" + std::to_string(last));
        for (int i = first; i < last; ++i) {
            auto& cell = s.CreateObject("Content", &page.transform());
            auto& rect = cell.AddComponent<engine::UiRect>();
            const Place land = InBlock(kLandscape, CellCentre(kLandscape, i - first), kButtonSize);
            const Place up = InBlock(kPortrait, CellCentre(kPortrait, i - first), kButtonSize);
            rect.SetAnchor(land.anchor);
            rect.sizeDelta = land.size;
            cell.transform().SetLocalScale({kCellScale, kCellScale, 1.0f});
            rect.anchoredPosition = land.position;
            rect.portrait =
                engine::UiRect::Placement{up.anchor, up.anchor, up.pivot, up.position, up.size};
            menu.Content[std::size_t(i)] = &cell;
        }
    }
    if (pages.pages.empty())
        NewPage(s, pages, "1");  // no level data: an empty page, as the data error logged

    panel.SetActive(false);
    AddLoadingScreen(s);
}

void OpenLevelGrid(engine::Scene& s) {
    GameObject* grid = Grid(s);
    GameObject* menuObject = s.Find("MainMenu");
    MainMenu* menu = menuObject ? menuObject->GetComponent<MainMenu>() : nullptr;
    if (!grid || !menu)
        return;
    grid->SetActive(true);
    menu->OnPlay();
    if (LevelPages* pages = PagesOf(s))
        pages->OnGridOpened(int(menu->Content.size()));
}

GameObject& AddLevelGridPage(engine::Scene& s, std::string caption) {
    LevelPages* pages = PagesOf(s);
    SPOTON_ASSERT(pages != nullptr, "the level grid is built before pages are added to it");
    return NewPage(s, *pages, caption);
}

}  // namespace content
