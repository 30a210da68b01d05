#include "content/scenes/customization_ui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/audio/sounds.h"
#include "content/data/json_reader.h"
#include "content/data/vehicle_data.h"
#include "content/look/catalogue.h"
#include "content/look/icons.h"
#include "content/look/materials.h"
#include "content/scenes/vehicle_builder.h"
#include "content/ui/grid_layout.h"
#include "content/ui/widgets.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/customization/button_element.h"
#include "game/customization/car_custom.h"
#include "game/customization/car_custom_manager.h"
#include "game/garage/main_menu.h"

namespace content {
namespace {

using engine::GameObject;
using game::CarCustomManager;
using namespace ui;

// Longest plate text the entry takes, in characters.
constexpr int kPlateLength = 10;

// A strip along one side of an item (0 top, 1 bottom, 2 left, 3 right), `in` design px in
// from its edge and `thick` px thick, for the tried mark.
void TriedEdge(engine::Scene& s, GameObject& mark, int side, float in, float thick,
               engine::Color color) {
    auto& strip = s.CreateObject("Edge", &mark.transform());
    auto& rect = strip.AddComponent<engine::UiRect>();
    const bool across = side < 2;
    const float end = side == 0 || side == 2 ? 0.0f : 1.0f;
    rect.anchorMin = across ? engine::Vec2(0, end) : engine::Vec2(end, 0);
    rect.anchorMax = across ? engine::Vec2(1, end) : engine::Vec2(end, 1);
    rect.pivot = across ? engine::Vec2(0.5f, end) : engine::Vec2(end, 0.5f);
    const float offset = end == 0.0f ? in : -in;
    rect.anchoredPosition = across ? engine::Vec2(0, offset) : engine::Vec2(offset, 0);
    rect.sizeDelta = across ? engine::Vec2(-2 * in, thick) : engine::Vec2(thick, -2 * in);
    auto& image = strip.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
}

// An item button: swatch/picture root, an optional inner picture, the lock and the
// selected marks (hidden on the template). Children are drawn in the order they are made:
// the selected bar comes after the picture, so a fitted rim's bar is never hidden by it.
engine::TemplateRef ItemTemplate(const char* name, bool innerPicture) {
    return engine::MakeTemplate(name, [innerPicture](GameObject& root) {
        engine::Scene& s = root.scene();
        root.AddComponent<engine::UiRect>().sizeDelta = {140, 140};
        root.AddComponent<engine::Image>().color = palette::kButton;
        root.AddComponent<engine::Button>();
        auto& element = root.AddComponent<game::ButtonElement>();
        if (innerPicture) {
            // A little above the centre, leaving the bottom strip to the selected bar.
            auto& picture = Panel(s, &root.transform(), "Picture",
                                  {{0.5f, 0.5f}, {0, -6}, {90, 90}}, engine::Color::White());
            picture.GetComponent<engine::Image>()->raycastTarget = false;
            element.Image = picture.GetComponent<engine::Image>();
        }
        auto& selected = Panel(s, &root.transform(), "SelectedIcon",
                               {{0.5f, 1.0f}, {0, -8}, {110, 14}, {0.5f, 1.0f}}, palette::kGo);
        selected.SetActive(false);
        element.SelectedIcon = &selected;
        // Tried on but not owned: a yellow frame round the item, lined in dark so that it
        // shows on a yellow or white swatch too (under the price tag).
        auto& tried = s.CreateObject("TriedIcon", &root.transform());
        tried.AddComponent<engine::UiRect>().Stretch();
        for (int side = 0; side < 4; ++side) {
            TriedEdge(s, tried, side, 0.0f, 7.0f, palette::kAccent);
            TriedEdge(s, tried, side, 7.0f, 3.0f, palette::kNight);
        }
        tried.SetActive(false);
        element.TriedIcon = &tried;
        // Not owned: a padlock and the price on a dark tag (a press tries the item and
        // offers it for the price).
        auto& lock = Panel(s, &root.transform(), "Lock", {{1.0f, 0.0f}, {-6, 6}, {96, 36}, {1, 0}},
                           palette::kBacking);
        lock.GetComponent<engine::Image>()->raycastTarget = false;
        Rounded(lock, 10.0f);
        Icon(s, &lock.transform(), "LockMark", {{0.0f, 0.5f}, {4, 0}, {28, 28}, {0, 0.5f}},
             look::kPadlockSprite, palette::kAccent);
        Label(s, &lock.transform(), "LockPrice", {{1.0f, 0.5f}, {-6, 0}, {60, 36}, {1, 0.5f}},
              std::to_string(CarCustomManager::kItemPrice), 24.0f, palette::kAccent,
              engine::Text::Alignment::Right);
        element.Lock = &lock;
    });
}

}  // namespace

game::CarCustomLists CustomizationCatalogue(engine::Engine& engine, int vehicleCount) {
    game::CarCustomLists lists;
    for (const auto& p : look::Paints())
        lists.Colors.push_back({p.color, false});
    for (const auto& d : look::Decals())
        lists.Decals.push_back({d.name, d.texture, false});
    for (const auto& r : look::Rims())
        lists.Rims.push_back({r.name, r.texture, false});
    for (int v = 0; v < vehicleCount; ++v)
        lists.DefaultTexture.push_back(look::BodyTexture(engine, v));
    return lists;
}

void BuildCustomization(engine::Scene& s, int vehicleCount) {
    auto& holder = s.CreateObject("CarCustom");
    auto& catalogue = holder.AddComponent<game::CarCustom>();
    static_cast<game::CarCustomLists&>(catalogue) =
        CustomizationCatalogue(s.engine(), vehicleCount);
    engine::SpriteLibrary& sprites = engine::SpriteLibrary::Of(s.engine());
    for (const auto& d : look::Decals())
        if (d.texture)
            sprites.Register(d.name, d.texture);
    for (const auto& r : look::Rims())
        sprites.Register(r.name, r.texture);

    auto& shopObject = s.CreateObject("CarCustomManager");
    auto& shop = shopObject.AddComponent<CarCustomManager>();
    shop.ColorChange = Sounds::Get(s.engine(), "ColorChange");
    shop.DecalChange = Sounds::Get(s.engine(), "DecalChange");
    shop.RimChange = Sounds::Get(s.engine(), "RimChange");
    // The same shared materials the vehicles draw with, whoever makes them first (they are
    // made wearing the vehicle's saved look).
    std::vector<VehicleData> vehicles;
    try {
        vehicles = LoadAllVehicles();
    } catch (const DataError&) {
        // Logged when the garage's controller was built.
    }
    for (int v = 0; v < vehicleCount && v < int(vehicles.size()); ++v) {
        const VehicleData& data = vehicles[std::size_t(v)];
        shop.CarMat.push_back(VehiclePaintMaterial(s.engine(), data, v, VehicleUse::Garage));
        shop.GamePlayCarMat.push_back(
            VehiclePaintMaterial(s.engine(), data, v, VehicleUse::GamePlay));
        shop.tyreMat.push_back(VehicleRimMaterial(s.engine(), v));
    }
    shop.ColorTemplate = ItemTemplate("ColorItem", false);
    shop.DecalTemplate = ItemTemplate("DecalItem", false);
    shop.RimTemplate = ItemTemplate("RimItem", true);
    engine::Ref<CarCustomManager> ref(&shop);

    // The shop panel, opened from the showroom. It ends above the showroom's bottom row of
    // buttons, so the "Paint & rims" button that closes it stays whole.
    // In portrait it spans the screen's width above the garage's two rows of buttons, its
    // grid wider and shorter (6 columns, 2 rows), so the car stays in view above it.
    auto& panel = Panel(s, nullptr, "CustomizePanel",
                        {{1.0f, 0.5f}, {-20, 0}, {600, 720}, {1, 0.5f}}, palette::kPanel);
    OnPortrait(panel, {{0.5f, 1.0f}, {0, -350}, {1040, 600}, {0.5f, 1.0f}});
    Rounded(panel);
    engine::Transform* t = &panel.transform();
    // Upright, the grid (six columns, 836 px) stands in the middle of the panel, and the
    // title, the tabs, the coins button and the plate line up with its edges.
    constexpr float kPortraitInset = (1040.0f - 836.0f) * 0.5f;
    OnPortrait(Label(s, t, "CustomizeTitle", {{0.0f, 0.0f}, {24, 22}, {400, 70}, {0, 0}},
                     "Make it yours", 48.0f, palette::kAccent),
               {{0.0f, 0.0f}, {kPortraitInset, 22}, {400, 70}, {0, 0}});
    // A tab per family of the shop, in a row under the title: 175 px wide, 17 apart, and
    // narrower when more than three share the row.
    const std::vector<CarCustomManager::FamilyTab> tabs = CarCustomManager::FamilyTabs();
    constexpr float kTabGap = 17.0f;
    const float tabWidth =
        std::min(175.0f, (560.0f - kTabGap * float(tabs.size() - 1)) / float(tabs.size()));
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const CarCustomManager::Family family = CarCustomManager::Family(i);
        const float portraitWidth =
            (836.0f - kTabGap * float(tabs.size() - 1)) / float(tabs.size());
        auto& tab = Button(
            s, t, std::string(tabs[i].name),
            {{0.0f, 0.0f}, {20.0f + float(i) * (tabWidth + kTabGap), 110}, {tabWidth, 80}, {0, 0}},
            std::string(tabs[i].caption), palette::kButton, [ref, family] {
                if (CarCustomManager* m = ref.get())
                    m->Spawn(family);
            });
        OnPortrait(tab, {{0.0f, 0.0f},
                         {kPortraitInset + float(i) * (portraitWidth + kTabGap), 110},
                         {portraitWidth, 80},
                         {0, 0}});
        shop.Tabs.emplace_back(&tab);
    }
    // The tab of the grid on show in the grid pages' colours (level_grid.cpp).
    shop.shownTab = palette::kAccent;
    shop.otherTab = palette::kButton;
    shop.shownTabText = palette::kNight;
    shop.otherTabText = engine::Color::White();
    auto& grid = s.CreateObject("Content", t);
    auto& gridRect = grid.AddComponent<engine::UiRect>();
    gridRect.SetAnchor({0.0f, 0.0f});
    gridRect.pivot = {0.0f, 0.0f};
    gridRect.anchoredPosition = {24, 215};
    gridRect.sizeDelta = {552, 420};
    gridRect.portrait =
        engine::UiRect::Placement{{0, 0}, {0, 0}, {0, 0}, {kPortraitInset, 215}, {836, 240}};
    auto& layout = grid.AddComponent<GridLayout>();
    layout.columns = 4;
    layout.portraitColumns = 6;
    layout.cellSize = {126, 112};
    layout.spacing = {16, 16};
    shop.Content = &grid;

    OnPortrait(Button(s, t, "OnClickRewardCoinInStore",
                      {{1.0f, 0.0f}, {-20, 20}, {150, 60}, {1, 0}}, "+250", palette::kAccent,
                      [ref] {
                          if (!ref)
                              return;
                          if (game::MainMenu* menu = game::MainMenu::Instance(ref->engine()))
                              menu->OnClickRewardCoinInStore();
                      }),
               {{1.0f, 0.0f}, {-kPortraitInset, 20}, {150, 60}, {1, 0}});
    OnPortrait(Label(s, t, "PlateCaption", {{0.0f, 1.0f}, {30, -60}, {200, 60}, {0, 1}}, "Plate",
                     36.0f, palette::kMuted, engine::Text::Alignment::Left),
               {{0.0f, 1.0f}, {kPortraitInset, -60}, {200, 60}, {0, 1}});
    auto& plate = Panel(s, t, "NumberInput", {{0.0f, 1.0f}, {140, -50}, {440, 80}, {0, 1}},
                        engine::Color::White());
    OnPortrait(plate, {{0.0f, 1.0f}, {kPortraitInset + 116, -50}, {836 - 116, 80}, {0, 1}});
    auto& field = plate.AddComponent<engine::InputField>();
    field.characterLimit = kPlateLength;
    field.characterRule = engine::InputField::LettersDigitsSpaceHyphen;
    auto& plateText = Label(s, &plate.transform(), "PlateText", {{0.5f, 0.5f}, {0, 0}, {450, 70}},
                            "", 44.0f, palette::kNight);
    field.textComponent = plateText.GetComponent<engine::Text>();
    field.onEndEdit().AddWiredListener([ref](const std::string&) {
        if (CarCustomManager* m = ref.get())
            m->SetNumberPlate();
    });
    shop.NumberInput = &field;
    panel.SetActive(false);
}

}  // namespace content
