/*
 * Runs the shop from one table: a row per item family holds its store key, template, sound,
 * material slot and equip rule, plus small functions that count, look up and dress its items.
 * Spawn builds the grid from a row and binds each button to Apply, which puts the item on the
 * car's materials and then either records it as fitted or arms the buy button with Buy. Paint and
 * decals share one material slot, so the store's "DecalsEquiped" value decides which of the two a
 * car wears. The trial on each slot is kept in memory in tried_, apart from the stored choices.
 * SavedLookOf and WearSavedLook need no manager, so a look can be rebuilt from a catalogue and a
 * store alone.
 */
#include "game/customization/car_custom_manager.h"

#include "engine/ui/utf8.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text3d.h"
#include "game/customization/button_element.h"
#include "game/customization/car_custom.h"
#include "game/customization/number_plate.h"
#include "game/garage/main_menu.h"
#include "game/progress/progress_store.h"

namespace game {

namespace {

using Family = CarCustomManager::Family;

// Gives null for an index outside the list, negative ones included, so callers can pass stored or
// vehicle indices unchecked. The sign is tested before the cast, as -1 would become a huge
// unsigned number. The pointer goes into the vector itself and must not be kept across a change to
// the list.
template <class T>
T* At(std::vector<T>& list, int i) {
    return i >= 0 && i < int(list.size()) ? &list[std::size_t(i)] : nullptr;
}

// Folds a vehicle without an entry into the same null as an empty entry, so callers need one test
// before they touch the material.
engine::Material* MaterialAt(std::vector<engine::MaterialRef>& list, int v) {
    engine::MaterialRef* m = At(list, v);
    return m ? m->get() : nullptr;
}

ButtonElement* ElementOf(const engine::Ref<engine::GameObject>& item) {
    return item ? item->GetComponent<ButtonElement>() : nullptr;
}

// The vehicle material an item family dresses.
enum class MaterialSlot {
    Paint,  // the body paint, garage and driving scene both (CarMat, GamePlayCarMat)
    Rims,   // the rims (tyreMat)
};

// What fitting an item of the family does to "DecalsEquiped" + v, and so which family
// the paint slot wears when the stored look is put back on.
enum class EquipRule {
    None,       // not stored: the family has a slot of its own
    DecalsOff,  // stores 0; worn unless the stored value is 1
    DecalsOn,   // stores 1; worn when the stored value is 1
};

// How item i of a family looks on vehicle v's material.
struct ItemLook {
    engine::TextureRef texture;
    engine::Color color = engine::Color::White();  // paint slot only
    bool colorFirst = false;                       // paint slot: colour set before texture
};

// One item family of the shop: everything Spawn, Apply, Buy and LoadCarCustom need, and
// the tab the garage's shop opens its grid with.
struct FamilyDescriptor {
    std::string_view tab;                         // the tab button's object name
    std::string_view caption;                     // and its caption
    std::string_view storeKey;                    // + v: fitted; + v + i: owned
    // A pointer to member, because the table is a constant shared by all managers while the
    // template belongs to one of them; Spawn resolves it with this->*. The sound below works the
    // same way, in Apply.
    engine::TemplateRef CarCustomManager::*tmpl;  // the grid's item template
    engine::ClipRef CarCustomManager::*sound;     // played when an item is tried on
    MaterialSlot slot;
    EquipRule equip;
    bool firstIsNone;  // item 0 takes the family off
    // These are plain function pointers, so the lambdas in the table must not capture anything.
    // The catalogue comes in as an argument instead.
    std::size_t (*count)(const CarCustomLists&);
    // Indexes the catalogue without a check of its own: the caller has to compare i with count
    // first.
    ItemLook (*look)(const CarCustomLists&, int v, int i);  // i within count
    // Dresses the grid's button for item i (within count).
    void (*dressButton)(const CarCustomLists&, int i, engine::GameObject& item, ButtonElement*);
};

// A vehicle with no body texture in the catalogue still gets its colour, over a null texture.
ItemLook BodyPaint(const CarCustomLists& c, int v, const engine::Color& color) {
    const engine::TextureRef* body =
        v >= 0 && v < int(c.DefaultTexture.size()) ? &c.DefaultTexture[std::size_t(v)] : nullptr;
    return {body ? *body : nullptr, color, false};
}

// A row's position is its Family value: 0 paint, 1 decals, 2 rims. Tabs is matched to the rows by
// the same position, so a row moved or inserted here needs the scene's tab list changed alike.
constexpr FamilyDescriptor kFamilies[] = {
    {"SpawnColor", "Paint", ProgressStore::kColor, &CarCustomManager::ColorTemplate,
     &CarCustomManager::ColorChange, MaterialSlot::Paint, EquipRule::DecalsOff,
     /*firstIsNone=*/false, [](const CarCustomLists& c) { return c.Colors.size(); },
     [](const CarCustomLists& c, int v, int i) {
         return BodyPaint(c, v, c.Colors[std::size_t(i)].Colors);
     },
     [](const CarCustomLists& c, int i, engine::GameObject& item, ButtonElement*) {
         if (auto* image = item.GetComponent<engine::Image>())
             image->color = c.Colors[std::size_t(i)].Colors;
     }},
    {"SpawnDecals", "Decals", ProgressStore::kDecals, &CarCustomManager::DecalTemplate,
     &CarCustomManager::DecalChange, MaterialSlot::Paint, EquipRule::DecalsOn,
     /*firstIsNone=*/true, [](const CarCustomLists& c) { return c.Decals.size(); },
     [](const CarCustomLists& c, int, int i) {
         // White keeps the decal untinted. Without it a red paint worn before would still colour
         // the decal's texture, as both use the same material.
         return ItemLook{c.Decals[std::size_t(i)].DecaleTexture, engine::Color::White(), true};
     },
     [](const CarCustomLists& c, int i, engine::GameObject& item, ButtonElement*) {
         if (auto* image = item.GetComponent<engine::Image>())
             image->sprite = c.Decals[std::size_t(i)].DecaleSprite;
     }},
    {"SpawnRims", "Rims", ProgressStore::kRims, &CarCustomManager::RimTemplate,
     &CarCustomManager::RimChange, MaterialSlot::Rims, EquipRule::None,
     /*firstIsNone=*/false, [](const CarCustomLists& c) { return c.Rims.size(); },
     [](const CarCustomLists& c, int, int i) {
         // The colour stays at its default, since the rims slot takes just the texture from a
         // look.
         return ItemLook{c.Rims[std::size_t(i)].RimsTexture};
     },
     [](const CarCustomLists& c, int i, engine::GameObject&, ButtonElement* element) {
         if (element && element->Image)
             element->Image->sprite = c.Rims[std::size_t(i)].sprite;
     }},
};

// Null for kNoFamily (-1) and for any number past the last row, which is how the other methods
// recognise a family they can't handle.
const FamilyDescriptor* Describe(Family family) {
    return family >= 0 && family < int(std::size(kFamilies)) ? &kFamilies[family] : nullptr;
}

// The family stored under `storeKey`.
constexpr Family FamilyOf(std::string_view storeKey) {
    // Finds the row by key rather than by a fixed number, so SpawnColor, ApplyRims and the like
    // keep working if the rows change places.
    for (std::size_t i = 0; i < std::size(kFamilies); ++i)
        if (kFamilies[i].storeKey == storeKey)
            return Family(i);
    return CarCustomManager::kNoFamily;
}

// The value an equip rule stores under "DecalsEquiped" + v (None stores nothing).
int EquipValue(EquipRule rule) {
    // None also yields 0 here, which is the value for "decals off", so callers test for None
    // before they store the result.
    return rule == EquipRule::DecalsOn ? 1 : 0;
}

// For any stored value exactly one of the two paint-slot rules holds: 1 picks decals, while 0, 2
// or -5 pick paint. A car therefore never gets two looks for the slot, whatever the store holds.
// Families with their own slot are worn regardless.
bool WornWith(EquipRule rule, int storedEquip) {
    switch (rule) {
        case EquipRule::DecalsOn:
            return storedEquip == 1;
        case EquipRule::DecalsOff:
            return storedEquip != 1;
        case EquipRule::None:
            break;
    }
    return true;
}

}  // namespace

// Walks the rows and lets each worn family fill its slot. With "DecalsEquiped" at 1, decals stored
// as 2 and rims as 4, the paint row is skipped, decal 2 fills the paint slot untinted and rims 4
// fill the rims slot. It reads the store but writes nothing, so an index that had to be replaced
// stays as it was stored.
SavedLook SavedLookOf(const CarCustomLists& catalogue, const ProgressStore& store, int v) {
    SavedLook saved;
    const int equipped = store.GetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v));
    for (const FamilyDescriptor& d : kFamilies) {
        const int count = int(d.count(catalogue));
        // An empty family has no item 0 to fall back to, so it must be skipped before look is
        // called. Its has-flag stays false and the material is later left alone.
        if (!WornWith(d.equip, equipped) || count == 0)
            continue;
        const int stored = store.GetInt(ProgressStore::Key(d.storeKey, v));
        // With 5 items, a stored 4 is used as it is, while 5 or -1 becomes 0.
        const ItemLook look = d.look(catalogue, v, stored >= 0 && stored < count ? stored : 0);
        switch (d.slot) {
            case MaterialSlot::Paint:
                saved.hasPaint = true;
                saved.paintTexture = look.texture;
                saved.paintColor = look.color;
                break;
            case MaterialSlot::Rims:
                saved.hasRims = true;
                saved.rimsTexture = look.texture;
                break;
        }
    }
    return saved;
}

// The flags matter as much as the null tests: a slot without a look keeps what the material
// already wears instead of being cleared to a null texture.
void WearSavedLook(const SavedLook& look, engine::Material* paint, engine::Material* rims) {
    if (paint && look.hasPaint) {
        paint->SetMainTexture(look.paintTexture);
        paint->SetMainColor(look.paintColor);
    }
    if (rims && look.hasRims)
        rims->SetMainTexture(look.rimsTexture);
}

std::vector<CarCustomManager::FamilyTab> CarCustomManager::FamilyTabs() {
    std::vector<FamilyTab> tabs;
    // Listed in row order, so a tab's place in the result is also the Family number to hand to
    // Spawn.
    for (const FamilyDescriptor& d : kFamilies)
        tabs.push_back({d.tab, d.caption, d.storeKey});
    return tabs;
}

void CarCustomManager::OnCreate() {
    SceneControllers::Set(*this);
}

// Falls back to vehicle 0 when there is no menu, so the store keys built from it are still those
// of a vehicle.
int CarCustomManager::Vehicle() const {
    const MainMenu* menu = MainMenu::Instance(engine());
    return menu ? menu->currentIndex : 0;
}

void CarCustomManager::ClearItemSpawnedList() {
    // An entry may refer to an item that is already gone, hence the test. The list is emptied
    // afterwards so that an index can't reach an item of the old grid.
    for (auto& item : ItemSpawnedList)
        if (item)
            item->Destroy();
    ItemSpawnedList = {};
}

void CarCustomManager::SelectedIconFalse() {
    for (auto& item : ItemSpawnedList)
        if (ButtonElement* e = ElementOf(item); e && e->SelectedIcon)
            e->SelectedIcon->SetActive(false);
}

void CarCustomManager::MarkTried() {
    // Each slot remembers one trial, so trying decal 2 after paint 3 replaces the paint's record.
    // Because the slot is shared, the family has to be compared as well: with decal 2 on trial,
    // the paint grid must not mark its own item 2. The vehicle is compared because a trial on car
    // 0 says nothing about car 1.
    const FamilyDescriptor* d = Describe(shownFamily_);
    const Tried* tried = d ? &tried_[std::size_t(d->slot)] : nullptr;
    for (int i = 0; i < int(ItemSpawnedList.size()); ++i) {
        ButtonElement* e = ElementOf(ItemSpawnedList[std::size_t(i)]);
        if (!e || !e->TriedIcon)
            continue;
        const bool on = tried && tried->family == shownFamily_ && tried->index == i &&
                        tried->vehicle == Vehicle();
        if (e->TriedIcon->activeSelf() != on)
            e->TriedIcon->SetActive(on);
    }
}

// Compares a tab's position with the family number. Before the first grid shownFamily_ is -1,
// which matches no position, so all tabs get the other colours.
void CarCustomManager::MarkTabs() {
    for (int i = 0; i < int(Tabs.size()); ++i) {
        engine::GameObject* tab = Tabs[std::size_t(i)].get();
        if (!tab)
            continue;
        const bool on = i == shownFamily_;
        if (auto* face = tab->GetComponent<engine::Image>())
            face->color = on ? shownTab : otherTab;
        if (engine::Transform* caption = tab->transform().Find("Caption"))
            if (auto* text = caption->gameObject().GetComponent<engine::Text>())
                text->color = on ? shownTabText : otherTabText;
    }
}

void CarCustomManager::RespawnShown() {
    // Spawn clears the list and builds it again from the store, so the buttons' ownership test is
    // made afresh. A grid that was cleared is not brought back.
    if (shownFamily_ != kNoFamily && !ItemSpawnedList.empty())
        Spawn(shownFamily_);
}

void CarCustomManager::SpawnColor() {
    Spawn(FamilyOf(ProgressStore::kColor));
}
void CarCustomManager::SpawnDecals() {
    Spawn(FamilyOf(ProgressStore::kDecals));
}
void CarCustomManager::SpawnRims() {
    Spawn(FamilyOf(ProgressStore::kRims));
}

// The old grid goes first and shownFamily_ is set before MarkTabs reads it. Both happen ahead of
// the checks, so an unknown family or a missing template still leaves an empty grid and tabs that
// agree with shownFamily_.
void CarCustomManager::Spawn(Family family) {
    ClearItemSpawnedList();
    shownFamily_ = family;
    MarkTabs();
    CarCustom* catalogue = CarCustom::Instance(engine());
    const FamilyDescriptor* d = Describe(family);
    if (!d)
        return;
    const engine::TemplateRef& tmpl = this->*d->tmpl;
    if (!catalogue || !tmpl || !Content)
        return;
    const std::size_t count = d->count(*catalogue);
    ProgressStore store = ProgressStore::Of(*this);
    for (std::size_t n = 0; n < count; ++n) {
        const int i = int(n);
        engine::GameObject& item = tmpl->Create(engine(), &Content->transform());
        item.SetName("Item" + std::to_string(i));
        ItemSpawned = &item;
        // Pushed in catalogue order, so the list position equals the item index. MarkFitted,
        // MarkBought and MarkTried all rely on that.
        ItemSpawnedList.push_back(&item);
        ButtonElement* element = item.GetComponent<ButtonElement>();
        d->dressButton(*catalogue, i, item, element);
        const int v = Vehicle();
        // An unsold item and a fitted one are told apart by two keys: prefix + v holds the fitted
        // index, prefix + v + i holds whether item i is owned for that vehicle.
        if (store.GetInt(ProgressStore::Key(d->storeKey, v)) == i && element &&
            element->SelectedIcon)
            element->SelectedIcon->SetActive(true);
        if (element && element->Lock)
            element->Lock->SetActive(store.GetInt(ProgressStore::Key(d->storeKey, Vehicle(), i)) ==
                                     0);
        auto* button = item.GetComponent<engine::Button>();
        if (!button)
            continue;
        // Items can be pressed once the vehicle itself is owned. On a car still for sale the grid
        // is just for looking at, until RespawnShown builds it again.
        if (store.GetInt(ProgressStore::Key(ProgressStore::kVehicles, Vehicle())) == 1) {
            button->RemoveAllListeners();
            // Holds a Ref rather than a bare this, since the button can outlive the manager; the
            // press then does nothing. Family and index are copied, as the loop's variables are
            // gone by the time of the press.
            button->AddListener([self = engine::Ref<CarCustomManager>(this), family, i] {
                if (CarCustomManager* m = self.get())
                    m->Apply(family, i);
            });
        } else {
            button->SetInteractable(false);
        }
    }
    // Has to follow the loop, because it goes over the finished list.
    MarkTried();
}

// Quietly does nothing without a menu or its audio source, or when the stored sound setting is
// anything but 1. The source is shared, so clip and volume are set again before each play.
void CarCustomManager::PlayShopSound(const engine::ClipRef& clip) {
    MainMenu* menu = MainMenu::Instance(engine());
    if (!menu || !menu->AudioSource)
        return;
    if (ProgressStore::Of(*this).GetInt(ProgressStore::kSound) != 1)
        return;
    menu->AudioSource->clip = clip;
    menu->AudioSource->volume = 1.0f;
    menu->AudioSource->Play();
}

// Points the one buy button at the item tried last. The old listeners must go first: after trying
// items 2 and 5, a press would otherwise buy both. The caption spells out its number, while the
// charge comes from kItemPrice, so a new price has to be changed in both places.
void CarCustomManager::ArmBuyButton(Family family, int index) {
    MainMenu* menu = MainMenu::Instance(engine());
    if (!menu || !menu->BuyButton)
        return;
    menu->BuyButton->SetActive(true);
    if (menu->PriceText)
        menu->PriceText->text = "Price 500";
    auto* button = menu->BuyButton->GetComponent<engine::Button>();
    if (!button)
        return;
    button->RemoveAllListeners();
    button->AddListener([self = engine::Ref<CarCustomManager>(this), family, index] {
        if (CarCustomManager* m = self.get())
            m->Buy(family, index, kItemPrice);
    });
}

void CarCustomManager::HideBuyButton() {
    if (MainMenu* menu = MainMenu::Instance(engine()); menu && menu->BuyButton)
        menu->BuyButton->SetActive(false);
}

// Clears all marks before it sets one, so at most one item is marked. An index outside the grid
// leaves none marked.
void CarCustomManager::MarkFitted(int index) {
    SelectedIconFalse();
    auto* item = At(ItemSpawnedList, index);
    if (ButtonElement* e = item ? ElementOf(*item) : nullptr; e && e->SelectedIcon)
        e->SelectedIcon->SetActive(true);
}

// The buy button stays armed while the player opens another tab. If paint 3 was tried and the rims
// grid is open when it is bought, rim 3 must not lose its lock, so the marks are left alone; the
// next paint grid reads the purchase from the store.
void CarCustomManager::MarkBought(Family family, int index) {
    if (family != shownFamily_)
        return;
    auto* item = At(ItemSpawnedList, index);
    if (!item)
        return;
    if (ButtonElement* e = ElementOf(*item); e && e->Lock)
        e->Lock->SetActive(false);
    MarkFitted(index);
}

// Dresses the garage and driving materials alike, so the car looks the same in both scenes. Either
// may be missing for a vehicle and is then skipped.
void CarCustomManager::SetPaint(int v, const engine::TextureRef& texture,
                                const engine::Color& color, bool colorFirst) {
    engine::Material* garage = MaterialAt(CarMat, v);
    engine::Material* driving = MaterialAt(GamePlayCarMat, v);
    auto setTexture = [&] {
        if (garage)
            garage->SetMainTexture(texture);
        if (driving)
            driving->SetMainTexture(texture);
    };
    auto setColor = [&] {
        if (garage)
            garage->SetMainColor(color);
        if (driving)
            driving->SetMainColor(color);
    };
    if (colorFirst) {
        setColor();
        setTexture();
    } else {
        setTexture();
        setColor();
    }
}

// Changes materials only and stores nothing, which lets both a trial and a fitted item go through
// it. The index is not checked here; Apply and TakeOff do that before they call.
void CarCustomManager::Wear(Family family, int v, int index) {
    CarCustom* catalogue = CarCustom::Instance(engine());
    const FamilyDescriptor* d = Describe(family);
    if (!catalogue || !d)
        return;
    const ItemLook look = d->look(*catalogue, v, index);
    switch (d->slot) {
        case MaterialSlot::Paint:
            SetPaint(v, look.texture, look.color, look.colorFirst);
            break;
        case MaterialSlot::Rims:
            if (engine::Material* rims = MaterialAt(tyreMat, v))
                rims->SetMainTexture(look.texture);
            break;
    }
}

void CarCustomManager::ApplyColor(int Index) {
    Apply(FamilyOf(ProgressStore::kColor), Index);
}
void CarCustomManager::ApplyDecale(int Index) {
    Apply(FamilyOf(ProgressStore::kDecals), Index);
}
void CarCustomManager::ApplyRims(int Index) {
    Apply(FamilyOf(ProgressStore::kRims), Index);
}

// The look goes on whether or not the item is owned; ownership decides what follows. An owned item
// is stored as fitted at once, while an unowned one is recorded as a trial and offered for sale,
// leaving the stored choice untouched. The saved look is thus still there to be loaded again.
void CarCustomManager::Apply(Family family, int index) {
    CarCustom* catalogue = CarCustom::Instance(engine());
    const FamilyDescriptor* d = Describe(family);
    if (!catalogue || !d || index < 0 || index >= int(d->count(*catalogue)))
        return;
    const int v = Vehicle();
    ProgressStore store = ProgressStore::Of(*this);
    // Taken before the sound and the ownership test: "no decal" is neither sold nor tried on.
    if (d->firstIsNone && index == 0) {
        TakeOff(family, v);
        return;
    }
    PlayShopSound(this->*d->sound);
    Wear(family, v, index);
    const bool owned = store.GetInt(ProgressStore::Key(d->storeKey, v, index)) == 1;
    // Fitting an owned item ends whatever trial the slot had, even one from the other family on
    // it. The slot's enum value is the index into tried_, so a new MaterialSlot needs a larger
    // array.
    tried_[std::size_t(d->slot)] = owned ? Tried{} : Tried{family, index, v};
    MarkTried();
    if (owned) {
        store.SetInt(ProgressStore::Key(d->storeKey, v), index);
        // Rims must not touch this key. EquipValue gives 0 for them, so storing it would take a
        // fitted decal off at the next load whenever rims were changed.
        if (d->equip != EquipRule::None)
            store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v),
                         EquipValue(d->equip));
        HideBuyButton();
        MarkFitted(index);
    } else {
        ArmBuyButton(family, index);
    }
}

// Puts the paint back under a decal that is being removed, using Wear directly so that no trial is
// recorded and no buy button is armed.
void CarCustomManager::TakeOff(Family taken, int v) {
    // Back to the fitted item of the family that shares the slot with the equip rule off
    // (the fitted paint, not a paint only tried; white over the body when the stored one
    // is not in the catalogue). Silent, and it stores no item.
    CarCustom* catalogue = CarCustom::Instance(engine());
    const FamilyDescriptor* t = Describe(taken);
    ProgressStore store = ProgressStore::Of(*this);
    for (const FamilyDescriptor& d : kFamilies) {
        // For decals this leaves the paint row: rims fail on the slot, and the decals row fails on
        // its own equip rule.
        if (!catalogue || !t || d.slot != t->slot || d.equip != EquipRule::DecalsOff)
            continue;
        // With 10 colours, a stored 9 is worn again, while a stored 12 gives white over the body
        // texture.
        const int fitted = store.GetInt(ProgressStore::Key(d.storeKey, v));
        if (fitted >= 0 && fitted < int(d.count(*catalogue)))
            Wear(Family(&d - kFamilies), v, fitted);
        else
            SetPaint(v, BodyPaint(*catalogue, v, engine::Color::White()).texture,
                     engine::Color::White(), false);
    }
    // From here on SavedLookOf picks the paint row. The fitted decal's index keeps its stored
    // value.
    store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v), 0);
    if (t)
        tried_[std::size_t(t->slot)] = {};
    MarkTried();
    MarkFitted(0);
}

void CarCustomManager::BuyColor(int Index, int Price) {
    Buy(FamilyOf(ProgressStore::kColor), Index, Price);
}
void CarCustomManager::BuyDecale(int Index, int Price) {
    Buy(FamilyOf(ProgressStore::kDecals), Index, Price);
}
void CarCustomManager::BuyRims(int Index, int Price) {
    Buy(FamilyOf(ProgressStore::kRims), Index, Price);
}

// Charges first, then records the item as owned and fitted, and last brings the marks up to date.
// With fewer coins than the price it returns before anything has changed; exactly 500 coins are
// enough for a price of 500 and leave 0.
void CarCustomManager::Buy(Family family, int index, int price) {
    ProgressStore store = ProgressStore::Of(*this);
    MainMenu* menu = MainMenu::Instance(engine());
    if (store.GetInt(ProgressStore::kCoins) < price)
        return;
    const int coins = store.GetInt(ProgressStore::kCoins);
    // The count gets both ends of the change before the store is written: 1200 coins and a price
    // of 500 give 1200 and 700. The price is widened before it is negated, so the minus can't
    // overflow an int.
    if (menu)
        menu->StartCount(coins, ProgressStore::ClampedSum(coins, -int64_t(price)), menu->TotalCoins,
                         2.0f);
    if (menu)
        PlayShopSound(menu->Purchase);
    store.SetInt(ProgressStore::kCoins,
                 ProgressStore::ClampedSum(store.GetInt(ProgressStore::kCoins), -int64_t(price)));
    if (menu)
        menu->UpdateCoins();
    const int v = Vehicle();
    const FamilyDescriptor* d = Describe(family);
    if (!d)
        return;
    // Two writes: the first makes the item owned for this vehicle, the second makes it the fitted
    // one. A purchase therefore needs no separate fitting step.
    store.SetInt(ProgressStore::Key(d->storeKey, v, index), 1);
    store.SetInt(ProgressStore::Key(d->storeKey, v), index);
    // The item is no longer on trial, so its record goes before MarkTried redraws the marks. Wear
    // is not called here: when the press comes from the button Apply armed, the look was put on by
    // that trial.
    tried_[std::size_t(d->slot)] = {};
    MarkTried();
    if (d->equip != EquipRule::None)
        store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v), EquipValue(d->equip));
    HideBuyButton();
    MarkBought(family, index);
}

// Dresses the materials from the store and then writes the plate text on the spawned car. Without
// a catalogue or a menu it does neither.
void CarCustomManager::LoadCarCustom() {
    CarCustom* catalogue = CarCustom::Instance(engine());
    MainMenu* menu = MainMenu::Instance(engine());
    if (!catalogue || !menu)
        return;
    const int v = menu->currentIndex;
    ProgressStore store = ProgressStore::Of(*this);
    const SavedLook saved = SavedLookOf(*catalogue, store, v);
    WearSavedLook(saved, MaterialAt(CarMat, v), MaterialAt(tyreMat, v));
    // The rims were dressed by the call above; tyreMat is the one rims list, so the driving paint
    // goes with a null for them.
    WearSavedLook(saved, MaterialAt(GamePlayCarMat, v), nullptr);
    // Shown no longer than the entry field lets a player type it: a hand-edited store may
    // hold a text of any length, and the plates lay their text out every frame.
    std::string plate = store.GetString(ProgressStore::Key(ProgressStore::kNumberPlate, v));
    // A limit of 0 or less leaves the text whole. The cut goes through the UTF-8 helper because a
    // plain byte cut could split a character in two.
    if (NumberInput && NumberInput->characterLimit > 0)
        plate = std::string(engine::utf8::Prefix(plate, std::size_t(NumberInput->characterLimit)));
    if (menu->VehicleSpawned)
        if (auto* plates = menu->VehicleSpawned->GetComponent<NumberPlate>()) {
            if (plates->FrontPlate)
                plates->FrontPlate->text = plate;
            if (plates->BackPlate)
                plates->BackPlate->text = plate;
        }
}

// Saves the text for the selected vehicle before it looks for a spawned car, so the plate is kept
// even when there is no car to show it on. Either plate may be missing.
void CarCustomManager::SetNumberPlate() {
    MainMenu* menu = MainMenu::Instance(engine());
    if (!menu || !NumberInput)
        return;
    const std::string text = NumberInput->text();
    ProgressStore::Of(*this).SetString(
        ProgressStore::Key(ProgressStore::kNumberPlate, menu->currentIndex), text);
    if (menu->VehicleSpawned)
        if (auto* plates = menu->VehicleSpawned->GetComponent<NumberPlate>()) {
            if (plates->FrontPlate)
                plates->FrontPlate->text = text;
            if (plates->BackPlate)
                plates->BackPlate->text = text;
        }
}

}  // namespace game
