#include "game/customization/car_custom_manager.h"

#include "engine/ui/utf8.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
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

std::string_view Prefix(Family f) {
    switch (f) {
        case Family::Color:
            return ProgressStore::kColor;
        case Family::Decals:
            return ProgressStore::kDecals;
        case Family::Rims:
            return ProgressStore::kRims;
        case Family::None:
            break;
    }
    return {};
}

template <class T>
T* At(std::vector<T>& list, int i) {
    return i >= 0 && i < int(list.size()) ? &list[std::size_t(i)] : nullptr;
}

engine::Material* MaterialAt(std::vector<engine::MaterialRef>& list, int v) {
    engine::MaterialRef* m = At(list, v);
    return m ? m->get() : nullptr;
}

ButtonElement* ElementOf(const engine::Ref<engine::GameObject>& item) {
    return item ? item->GetComponent<ButtonElement>() : nullptr;
}

}  // namespace

void CarCustomManager::OnCreate() {
    SceneControllers::Set(*this);
}

int CarCustomManager::Vehicle() const {
    const MainMenu* menu = MainMenu::Instance(engine());
    return menu ? menu->currentIndex : 0;
}

void CarCustomManager::ClearItemSpawnedList() {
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

void CarCustomManager::SpawnColor() {
    Spawn(Family::Color);
}
void CarCustomManager::SpawnDecals() {
    Spawn(Family::Decals);
}
void CarCustomManager::SpawnRims() {
    Spawn(Family::Rims);
}

void CarCustomManager::Spawn(Family family) {
    ClearItemSpawnedList();
    shownFamily_ = family;
    CarCustom* catalogue = CarCustom::Instance(engine());
    const engine::TemplateRef& tmpl = family == Family::Color    ? ColorTemplate
                                      : family == Family::Decals ? DecalTemplate
                                                                 : RimTemplate;
    if (!catalogue || !tmpl || !Content)
        return;
    const std::size_t count = family == Family::Color    ? catalogue->Colors.size()
                              : family == Family::Decals ? catalogue->Decals.size()
                                                         : catalogue->Rims.size();
    ProgressStore store = ProgressStore::Of(*this);
    for (std::size_t n = 0; n < count; ++n) {
        const int i = int(n);
        engine::GameObject& item = tmpl->Create(engine(), &Content->transform());
        item.SetName("Item" + std::to_string(i));
        ItemSpawned = &item;
        ItemSpawnedList.push_back(&item);
        ButtonElement* element = item.GetComponent<ButtonElement>();
        if (auto* image = item.GetComponent<engine::Image>()) {
            if (family == Family::Color)
                image->color = catalogue->Colors[n].Colors;
            if (family == Family::Decals)
                image->sprite = catalogue->Decals[n].DecaleSprite;
        }
        if (family == Family::Rims && element && element->Image)
            element->Image->sprite = catalogue->Rims[n].sprite;
        const int v = Vehicle();
        if (store.GetInt(ProgressStore::Key(Prefix(family), v)) == i && element &&
            element->SelectedIcon)
            element->SelectedIcon->SetActive(true);
        if (element && element->Lock)
            element->Lock->SetActive(
                store.GetInt(ProgressStore::Key(Prefix(family), Vehicle(), i)) == 0);
        auto* button = item.GetComponent<engine::Button>();
        if (!button)
            continue;
        if (store.GetInt(ProgressStore::Key(ProgressStore::kVehicles, Vehicle())) == 1) {
            button->RemoveAllListeners();
            button->AddListener([self = engine::Ref<CarCustomManager>(this), family, i] {
                CarCustomManager* m = self.get();
                if (!m)
                    return;
                if (family == Family::Color)
                    m->ApplyColor(i);
                if (family == Family::Decals)
                    m->ApplyDecale(i);
                if (family == Family::Rims)
                    m->ApplyRims(i);
            });
        } else {
            button->SetInteractable(false);
        }
    }
}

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
        CarCustomManager* m = self.get();
        if (!m)
            return;
        if (family == Family::Color)
            m->BuyColor(index, kItemPrice);
        if (family == Family::Decals)
            m->BuyDecale(index, kItemPrice);
        if (family == Family::Rims)
            m->BuyRims(index, kItemPrice);
    });
}

void CarCustomManager::HideBuyButton() {
    if (MainMenu* menu = MainMenu::Instance(engine()); menu && menu->BuyButton)
        menu->BuyButton->SetActive(false);
}

void CarCustomManager::MarkFitted(int index) {
    SelectedIconFalse();
    auto* item = At(ItemSpawnedList, index);
    if (ButtonElement* e = item ? ElementOf(*item) : nullptr; e && e->SelectedIcon)
        e->SelectedIcon->SetActive(true);
}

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

void CarCustomManager::ApplyColor(int Index) {
    CarCustom* catalogue = CarCustom::Instance(engine());
    if (!catalogue || !At(catalogue->Colors, Index))
        return;
    const int v = Vehicle();
    PlayShopSound(ColorChange);
    const engine::TextureRef* body = At(catalogue->DefaultTexture, v);
    SetPaint(v, body ? *body : nullptr, catalogue->Colors[std::size_t(Index)].Colors, false);
    ProgressStore store = ProgressStore::Of(*this);
    if (store.GetInt(ProgressStore::Key(ProgressStore::kColor, v, Index)) == 1) {
        store.SetInt(ProgressStore::Key(ProgressStore::kColor, v), Index);
        store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v), 0);
        HideBuyButton();
        MarkFitted(Index);
    } else {
        ArmBuyButton(Family::Color, Index);
    }
}

void CarCustomManager::ApplyDecale(int Index) {
    CarCustom* catalogue = CarCustom::Instance(engine());
    if (!catalogue || !At(catalogue->Decals, Index))
        return;
    const int v = Vehicle();
    ProgressStore store = ProgressStore::Of(*this);
    if (Index == 0) {
        // No decal: back to the fitted paint (not a paint only tried).
        const engine::TextureRef* body = At(catalogue->DefaultTexture, v);
        const int c = store.GetInt(ProgressStore::Key(ProgressStore::kColor, v));
        const CarCustom::ColorCustom* paint = At(catalogue->Colors, c);
        SetPaint(v, body ? *body : nullptr, paint ? paint->Colors : engine::Color::White(), false);
        store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v), 0);
        MarkFitted(0);
        return;
    }
    PlayShopSound(DecalChange);
    SetPaint(v, catalogue->Decals[std::size_t(Index)].DecaleTexture, engine::Color::White(), true);
    if (store.GetInt(ProgressStore::Key(ProgressStore::kDecals, v, Index)) == 1) {
        store.SetInt(ProgressStore::Key(ProgressStore::kDecals, v), Index);
        store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v), 1);
        HideBuyButton();
        MarkFitted(Index);
    } else {
        ArmBuyButton(Family::Decals, Index);
    }
}

void CarCustomManager::ApplyRims(int Index) {
    CarCustom* catalogue = CarCustom::Instance(engine());
    if (!catalogue || !At(catalogue->Rims, Index))
        return;
    const int v = Vehicle();
    PlayShopSound(RimChange);
    if (engine::Material* rims = MaterialAt(tyreMat, v))
        rims->SetMainTexture(catalogue->Rims[std::size_t(Index)].RimsTexture);
    ProgressStore store = ProgressStore::Of(*this);
    if (store.GetInt(ProgressStore::Key(ProgressStore::kRims, v, Index)) == 1) {
        store.SetInt(ProgressStore::Key(ProgressStore::kRims, v), Index);
        HideBuyButton();
        MarkFitted(Index);
    } else {
        ArmBuyButton(Family::Rims, Index);
    }
}

void CarCustomManager::BuyColor(int Index, int Price) {
    Buy(Family::Color, Index, Price);
}
void CarCustomManager::BuyDecale(int Index, int Price) {
    Buy(Family::Decals, Index, Price);
}
void CarCustomManager::BuyRims(int Index, int Price) {
    Buy(Family::Rims, Index, Price);
}

void CarCustomManager::Buy(Family family, int index, int price) {
    ProgressStore store = ProgressStore::Of(*this);
    MainMenu* menu = MainMenu::Instance(engine());
    if (store.GetInt(ProgressStore::kCoins) < price)
        return;
    const int coins = store.GetInt(ProgressStore::kCoins);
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
    store.SetInt(ProgressStore::Key(Prefix(family), v, index), 1);
    store.SetInt(ProgressStore::Key(Prefix(family), v), index);
    if (family == Family::Color)
        store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v), 0);
    if (family == Family::Decals)
        store.SetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v), 1);
    HideBuyButton();
    MarkBought(family, index);
}

void CarCustomManager::LoadCarCustom() {
    CarCustom* catalogue = CarCustom::Instance(engine());
    MainMenu* menu = MainMenu::Instance(engine());
    if (!catalogue || !menu)
        return;
    const int v = menu->currentIndex;
    ProgressStore store = ProgressStore::Of(*this);
    // Stored indices come from grid positions; one outside the catalogue (an edited store)
    // falls back to item 0.
    auto item = [](auto& list, int i) { return i >= 0 && i < int(list.size()) ? i : 0; };
    if (store.GetInt(ProgressStore::Key(ProgressStore::kDecalsEquiped, v)) == 1) {
        const int d = store.GetInt(ProgressStore::Key(ProgressStore::kDecals, v));
        if (!catalogue->Decals.empty())
            SetPaint(v, catalogue->Decals[std::size_t(item(catalogue->Decals, d))].DecaleTexture,
                     engine::Color::White(), true);
    } else {
        const engine::TextureRef* body = At(catalogue->DefaultTexture, v);
        const int c = store.GetInt(ProgressStore::Key(ProgressStore::kColor, v));
        if (!catalogue->Colors.empty())
            SetPaint(v, body ? *body : nullptr,
                     catalogue->Colors[std::size_t(item(catalogue->Colors, c))].Colors, false);
    }
    const int r = store.GetInt(ProgressStore::Key(ProgressStore::kRims, v));
    if (engine::Material* rims = MaterialAt(tyreMat, v); rims && !catalogue->Rims.empty())
        rims->SetMainTexture(catalogue->Rims[std::size_t(item(catalogue->Rims, r))].RimsTexture);
    // Shown no longer than the entry field lets a player type it: a hand-edited store may
    // hold a text of any length, and the plates lay their text out every frame.
    std::string plate = store.GetString(ProgressStore::Key(ProgressStore::kNumberPlate, v));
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
