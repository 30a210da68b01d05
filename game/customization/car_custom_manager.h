#pragma once
// The garage's customization shop: the item grid of one family at a time, trying items
// on the shown vehicle's materials, fitting owned ones, buying the others for 500 coins,
// the number plate, and putting the selected vehicle's stored look back on at start-up.
// Every operation works on v = MainMenu::Instance(engine())->currentIndex, read afresh.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/object_template.h"
#include "engine/render/material.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class InputField;
}

namespace game {

class ProgressStore;
struct CarCustomLists;

// What vehicle v wears by the player's saved choices: on the paint slot the fitted paint
// over the vehicle's body texture, or the fitted decal (untinted) when decals are
// equipped; on the rims slot the fitted rims. An item never stored is item 0, and one
// outside the catalogue (an edited store) falls back to item 0. The shop puts it on at
// the garage's start, and the vehicle materials are made wearing it, so a car looks the
// same whichever scene made its materials first.
struct SavedLook {
    bool hasPaint = false;  // the paint slot has a look (the catalogue has items for it)
    engine::TextureRef paintTexture;
    engine::Color paintColor = engine::Color::White();
    bool hasRims = false;  // the rims slot has a look
    engine::TextureRef rimsTexture;
};
SavedLook SavedLookOf(const CarCustomLists& catalogue, const ProgressStore& store, int v);
// Puts vehicle v's saved look on its paint and rim materials (either may be null).
void WearSavedLook(const SavedLook& look, engine::Material* paint, engine::Material* rims);

class CarCustomManager : public engine::Component {
  public:
    // Every item of every family costs this many coins.
    static constexpr int kItemPrice = 500;

    // --- fields in declaration order; "scene" ones are set up by the scene
    engine::ClipRef RimChange;    // scene
    engine::ClipRef ColorChange;  // scene
    engine::ClipRef DecalChange;  // scene
    // The shop in use: the last one created.
    static CarCustomManager* Instance(const engine::Engine& e) {
        return SceneControllers::Get<CarCustomManager>(e);
    }
    std::vector<engine::MaterialRef> CarMat;          // scene: garage body paint, by vehicle
    std::vector<engine::MaterialRef> GamePlayCarMat;  // scene: driving body paint, by vehicle
    std::vector<engine::MaterialRef> tyreMat;         // scene: rims, by vehicle
    engine::TemplateRef ColorTemplate;                // scene
    engine::TemplateRef DecalTemplate;                // scene
    engine::TemplateRef RimTemplate;                  // scene
    engine::Ref<engine::GameObject> ItemSpawned;      // the item created last
    std::vector<engine::Ref<engine::GameObject>> ItemSpawnedList;  // the grid, by item index
    engine::Ref<engine::GameObject> Content;      // scene: parent of the grid's items
    engine::Ref<engine::InputField> NumberInput;  // scene: the plate entry
    // scene: the families' tab buttons, in the table's order (FamilyTabs()); the one whose
    // grid is shown wears the shown colours, its caption (child "Caption") too.
    std::vector<engine::Ref<engine::GameObject>> Tabs;
    engine::Color shownTab{1, 1, 1, 1};
    engine::Color otherTab{1, 1, 1, 1};
    engine::Color shownTabText{0, 0, 0, 1};
    engine::Color otherTabText{1, 1, 1, 1};

    void OnCreate() override;

    // --- the grid
    void SpawnColor();
    void SpawnDecals();
    void SpawnRims();
    void ClearItemSpawnedList();
    // Builds the grid on show again, if one is (the shown vehicle was bought: its items
    // can be pressed now).
    void RespawnShown();
    void SelectedIconFalse();

    // --- trying, fitting and buying
    void ApplyColor(int Index);
    void ApplyDecale(int Index);
    void ApplyRims(int Index);
    // The Buy methods have no caller in the game (the buy button buys the family's item
    // itself): kept for binding to a control.
    void BuyColor(int Index, int Price);
    void BuyDecale(int Index, int Price);
    void BuyRims(int Index, int Price);

    // --- the stored look and the plate
    void LoadCarCustom();
    void SetNumberPlate();

    // A family of the shop's items: its row in the family table (car_custom_manager.cpp),
    // which says everything the shop does with it; kNoFamily: no grid built yet.
    using Family = int;
    static constexpr Family kNoFamily = -1;
    // The families' tab buttons, in the table's order: the button's object name (the name
    // of the family's Spawn method), its caption, and the family's store key prefix.
    struct FamilyTab {
        std::string_view name;
        std::string_view caption;
        std::string_view storeKey;
    };
    static std::vector<FamilyTab> FamilyTabs();
    // Builds the grid of `family` (what SpawnColor and the others do for their row). A
    // family outside the table builds an empty grid.
    void Spawn(Family family);

  private:
    // Tries item `index` of the family on: the sound, the look, then fitted when owned or
    // offered for sale when not. Out-of-catalogue indices do nothing.
    void Apply(Family family, int index);
    // Puts item `index` of the family on vehicle v's material slot (index in range).
    void Wear(Family family, int v, int index);
    // The family's item 0 ("none"): back to what the slot wears without it.
    void TakeOff(Family taken, int v);
    void PlayShopSound(const engine::ClipRef& clip);
    void ArmBuyButton(Family family, int index);
    void HideBuyButton();
    void MarkFitted(int index);
    // Marks after a purchase: only when the grid shows the bought item's family, so no
    // position outside the grid is addressed.
    void MarkBought(Family family, int index);
    void Buy(Family family, int index, int price);
    void SetPaint(int v, const engine::TextureRef& texture, const engine::Color& color,
                  bool colorFirst);
    int Vehicle() const;

    // The tried marks on the grid on show: the item tried on (not owned) in the shown
    // family's slot, while the shown vehicle wears it.
    void MarkTried();
    void MarkTabs();

    Family shownFamily_ = kNoFamily;  // the family the grid shows now
    // What each material slot wears on trial (bought or fitted since: none), by slot.
    struct Tried {
        Family family = kNoFamily;
        int index = -1;
        int vehicle = -1;
    };
    std::array<Tried, 2> tried_;
};

}  // namespace game
