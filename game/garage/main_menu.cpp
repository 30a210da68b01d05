/*
 * Runs the garage on top of ProgressStore, which holds the coins, owned vehicles, open levels and
 * settings; the widgets are repainted from it. Browsing changes currentIndex, then replaces the
 * vehicle and refreshes its offer, and a purchase or reward writes the new balance while a routine
 * counts the label towards it. OnStart has a fixed order: seeding and level unlocks come before
 * the stored values are read, and currentIndex is checked before a vehicle is placed. Pressing a
 * level button stores the chosen index and then loads the gameplay scene.
 */
#include "game/garage/main_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/loading/loading_screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/admob_ads.h"
#include "game/customization/car_custom_manager.h"
#include "game/garage/level_button.h"
#include "game/progress/progress_store.h"
#include "game/shared/app_identity.h"
#include "game/shared/coin_count.h"
#include "game/startup/scene_list.h"

namespace game {

namespace {
// Lets callers switch optional widgets without a null check of their own: an unset reference is
// skipped.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (obj)
        obj->SetActive(shown);
}
}  // namespace

void MainMenu::OnCreate() {
    SceneControllers::Set(*this);
    if (Admob_Ads* ads = Admob_Ads::Instance(engine())) {
        // The two offers differ only in the amount paid: the kind passed to AskForReward later
        // selects 200 or 250 coins, and both are paid through RewardCoins.
        ads->SetRewardPayer(Admob_Ads::PendingReward::CoinsMenu, this,
                            [this] { RewardCoins(200); });
        ads->SetRewardPayer(Admob_Ads::PendingReward::CoinsStore, this,
                            [this] { RewardCoins(250); });
    }
}

void MainMenu::OnStart() {
    ProgressStore store = ProgressStore::Of(*this);
    // Seeding comes first because everything below reads the store. It gets SetControls as a
    // callback, so a scheme chosen there is both stored and shown on the widgets.
    store.RunFirstRunSeeding([this](int scheme) { SetControls(scheme); });
    // Level progress unlocks vehicles: applied at every garage start, before anything is
    // shown, so the widgets of the vehicle on show are right.
    CheckVehicleLocks();

    currentIndex = store.GetInt(ProgressStore::kSelectedCar);
    // PlaceVehicle indexes Vehicles without a range check, so a bad stored index must be caught
    // here. With 5 vehicles, a stored 5 or -1 becomes 0; the store itself keeps its old value.
    if (currentIndex < 0 || currentIndex >= int(Vehicles.size())) {
        engine::Log::Warning("garage: stored vehicle " + std::to_string(currentIndex) +
                             " is not in the list; showing vehicle 0");
        currentIndex = 0;
    }
    PlaceVehicle();
    if (CarCustomManager* shop = CarCustomManager::Instance(engine()))
        shop->LoadCarCustom();
    StartRoutine("Indicator", Indicator());
    // The stored settings go through the same setters the controls use, which brings the widgets
    // in line and writes the same setting back.
    MusicSystem(store.GetInt(ProgressStore::kMusic));
    SoundSystem(store.GetInt(ProgressStore::kSound));
    UpdateCoins();
    SetControls(store.GetInt(ProgressStore::kControls));
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::GarageStart);
}

// Needs currentIndex within Vehicles unless the list is empty. In that case VehicleSpawned stays
// null, which Indicator accepts. Without a spawn point the vehicle is created with no parent.
void MainMenu::PlaceVehicle() {
    if (VehicleSpawned)
        VehicleSpawned->Destroy();
    VehicleSpawned = nullptr;
    if (Vehicles.empty())
        return;
    engine::Transform* parent = VehicleSpawnPoint ? &VehicleSpawnPoint->transform() : nullptr;
    VehicleSpawned = &Vehicles[std::size_t(currentIndex)]->Create(engine(), parent);
}

void MainMenu::Next() {
    if (Vehicles.empty())
        return;
    // Wraps past the end: with 3 vehicles, index 2 gives 3, which is not below 3, so 0 is shown
    // next. Prev mirrors this, going from 0 to 2.
    currentIndex = currentIndex + 1 < int(Vehicles.size()) ? currentIndex + 1 : 0;
    ShowCurrent();
}

void MainMenu::Prev() {
    if (Vehicles.empty())
        return;
    currentIndex = currentIndex - 1 >= 0 ? currentIndex - 1 : int(Vehicles.size()) - 1;
    ShowCurrent();
}

void MainMenu::ShowCurrent() {
    PlaceVehicle();
    StartRoutine("Indicator", Indicator());
    ShowVehicleOffer();
}

void MainMenu::ShowVehicleOffer() {
    ProgressStore store = ProgressStore::Of(*this);
    // An owned vehicle becomes the selected one just by being browsed to. A locked one leaves the
    // stored selection alone, so the last owned vehicle shown stays selected.
    if (store.GetInt(ProgressStore::Key(ProgressStore::kVehicles, currentIndex)) != 0) {
        Show(UnlockCarInfo, false);
        store.SetInt(ProgressStore::kSelectedCar, currentIndex);
        if (Play)
            Play->SetInteractable(true);
        Show(BuyButton, false);
        return;
    }
    if (Play)
        Play->SetInteractable(false);
    Show(BuyButton, true);
    // Price may be shorter than Vehicles; an index past its end reads as 0 rather than out of
    // bounds.
    const int price = currentIndex < int(Price.size()) ? Price[std::size_t(currentIndex)] : 0;
    if (PriceText)
        PriceText->text = "Price " + std::to_string(price);
    if (auto* button = BuyButton ? BuyButton->GetComponent<engine::Button>() : nullptr) {
        // This runs again on each browsing step, so the old listener has to go first; otherwise
        // one press would run several purchases. The new one holds a Ref and does nothing once the
        // menu is gone.
        button->RemoveAllListeners();
        // Index and price are read at the click, as they are then.
        button->AddListener([self = engine::Ref<MainMenu>(this)] {
            MainMenu* m = self.get();
            if (!m)
                return;
            const int i = m->currentIndex;
            m->BuyVehicle(i, i < int(m->Price.size()) ? m->Price[std::size_t(i)] : 0);
        });
    }
}

void MainMenu::BuyVehicle(int Index, int Price) {
    ProgressStore store = ProgressStore::Of(*this);
    // Too few coins ends the purchase with nothing changed; a balance equal to the price is
    // enough.
    if (store.GetInt(ProgressStore::kCoins) < Price)
        return;
    const int coins = store.GetInt(ProgressStore::kCoins);
    // The count takes its start and end from the balance before the deduction: 500 coins and a
    // price of 200 count from 500 to 300. The price is widened to 64 bits before it is negated, so
    // the negation cannot overflow.
    StartRoutine("CountTo", CountTo(coins, ProgressStore::ClampedSum(coins, -int64_t(Price)),
                                    TotalCoins, 2.0f));
    PlayEffect(Purchase);
    store.SetInt(ProgressStore::kCoins,
                 ProgressStore::ClampedSum(store.GetInt(ProgressStore::kCoins), -int64_t(Price)));
    store.SetInt(ProgressStore::Key(ProgressStore::kVehicles, Index), 1);
    store.SetInt(ProgressStore::kSelectedCar, currentIndex);
    Show(BuyButton, false);
    if (Play)
        Play->SetInteractable(true);
    // A shop open over the car shows its items locked to a car not owned: no longer.
    if (CarCustomManager* shop = CarCustomManager::Instance(engine()))
        shop->RespawnShown();
}

engine::Routine MainMenu::Indicator() {
    // The vehicle can be replaced during this wait, so it is looked up afterwards instead of being
    // held across it.
    co_await engine::WaitSeconds{2.0};
    // The vehicle shown now, which after quick browsing is a later one.
    engine::GameObject* shown = VehicleSpawned.get();
    auto* controller = shown ? shown->GetComponent<engine::VehicleController>() : nullptr;
    if (!controller)
        co_return;
    controller->SetIndicatorMode(engine::IndicatorMode::All);
    // The headlights go to the active player's controller, looked up separately from the shown
    // vehicle's, and may be missing even when the indicators were set.
    engine::VehicleController* active = engine::VehicleController::ActivePlayer(engine());
    if (!active)
        co_return;
    active->SetLowBeamHeadLights(true);
}

void MainMenu::CheckVehicleLocks() {
    ProgressStore store = ProgressStore::Of(*this);
    // Stops at the shorter list, so a vehicle without an UnlockAt entry is left as it is.
    // Ownership is only ever granted here, never taken away, which keeps bought vehicles. If
    // UnlockAt[2] is 9 and level 9 is stored as 1, vehicle 2 becomes owned.
    for (int i = 0; i < int(Vehicles.size()) && i < int(UnlockAt.size()); ++i) {
        if (store.GetInt(ProgressStore::Key(ProgressStore::kLevels, UnlockAt[std::size_t(i)])) == 1)
            store.SetInt(ProgressStore::Key(ProgressStore::kVehicles, i), 1);
    }
}

void MainMenu::OnPlay() {
    SpawnLevelButton();
}

void MainMenu::SpawnLevelButton() {
    // Without this flag a second press of Play would add another set of buttons to the same
    // containers.
    if (isAlreadySpawned)
        return;
    ProgressStore store = ProgressStore::Of(*this);
    const int current = store.GetInt(ProgressStore::kCurrentLevel);
    for (int i = 0; i < int(Content.size()); ++i) {
        if (!Content[std::size_t(i)] || !LevelButtonTemplate)
            continue;
        engine::GameObject& obj =
            LevelButtonTemplate->Create(engine(), &Content[std::size_t(i)]->transform());
        obj.SetName("LevelButton" + std::to_string(i));
        auto* info = obj.GetComponent<LevelButton>();
        auto* button = obj.GetComponent<engine::Button>();
        if (!info || !button)
            continue;
        // Only the label counts from 1. The store keys and the click use i, so the button reading
        // 5 opens index 4.
        if (info->LevelNumber)
            info->LevelNumber->text = std::to_string(i + 1);
        // Clearing before adding makes this repeatable: an open current level is bound twice below
        // and still reacts once per press. The index is captured by value, so each button keeps
        // its own.
        auto bind = [this, button, i] {
            button->RemoveAllListeners();
            button->AddListener([self = engine::Ref<MainMenu>(this), i] {
                if (MainMenu* m = self.get())
                    m->OnLevelButtonClick(i);
            });
        };
        const bool open = store.GetInt(ProgressStore::Key(ProgressStore::kLevels, i)) != 0;
        info->ShowStars(store.GetInt(ProgressStore::Key(ProgressStore::kStars, i)), !open);
        if (open) {
            Show(info->unlockedImage, true);
            if (info->LevelNumber)
                info->LevelNumber->color = engine::Color::White();
            bind();
        } else {
            Show(info->lockedImage, true);
            if (info->LevelNumber)
                info->LevelNumber->color = engine::Color::Black();
            button->SetEnabled(false);
        }
        // Must follow the open or locked look above, because it overrides it: the open image is
        // hidden again, the current marker shown and the number turned from white to black.
        if (i == current) {
            Show(info->unlockedImage, false);
            Show(info->Current, true);
            if (info->LevelNumber)
                info->LevelNumber->color = engine::Color::Black();
            bind();  // a locked current level keeps its disabled button
        }
    }
    isAlreadySpawned = true;
}

void MainMenu::OnLevelButtonClick(int index) {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::LevelButton);
    // The choice is stored before either way of loading starts. Without a LoadingScreen in the
    // world, the scene is loaded directly.
    ProgressStore::Of(*this).SetInt(ProgressStore::kSelectedLevel, index);
    if (auto* loader = engine().world().FindComponent<engine::LoadingScreen>()) {
        loader->Load(scenes::kGamePlayName);
    } else {
        engine().scenes().LoadAsync(scenes::kGamePlayName);
    }
}

void MainMenu::SetControls(int Index) {
    // An index outside 0 to 2 is dropped before the store or a widget is touched, so the previous
    // scheme stays in force.
    if (Index < 0 || Index > 2)
        return;
    ProgressStore::Of(*this).SetInt(ProgressStore::kControls, Index);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* widget = ControlsButtons[std::size_t(i)].get();
        if (!widget)
            continue;
        // Each widget is set on every call, so the one chosen before returns to scale 4 and white
        // while the new one gets 5 and green.
        widget->transform().SetLocalScale(engine::Vec3(i == Index ? 5.0f : 4.0f));
        if (auto* image = widget->GetComponent<engine::Image>())
            image->color = i == Index ? engine::Color::Green() : engine::Color::White();
    }
}

void MainMenu::MusicSystem(int Status) {
    const bool on = Status != 0;
    if (Music) {
        if (on) {
            Music->Play();
        } else {
            Music->Stop();
        }
    }
    // The index is flipped against the state: when on, entry 1 is hidden and entry 0 shown.
    Show(MusicButton[on ? 1 : 0], false);
    Show(MusicButton[on ? 0 : 1], true);
    ProgressStore::Of(*this).SetInt(ProgressStore::kMusic, on ? 1 : 0);
}

void MainMenu::SoundSystem(int Status) {
    const bool on = Status != 0;
    Show(SoundButton[on ? 1 : 0], false);
    Show(SoundButton[on ? 0 : 1], true);
    // Stored as exactly 0 or 1 because the effect players below test for 1; a Status of 5 saved
    // unchanged would silence them.
    ProgressStore::Of(*this).SetInt(ProgressStore::kSound, on ? 1 : 0);
}

void MainMenu::UpdateCoins() {
    if (TotalCoins)
        TotalCoins->text = std::to_string(ProgressStore::Of(*this).GetInt(ProgressStore::kCoins));
}

void MainMenu::StartCount(int start, int Target, engine::Ref<engine::Text> txt, float duration) {
    StartRoutine("CountTo", CountTo(start, Target, std::move(txt), duration));
}

void MainMenu::StartCountAdd(int start, int Target, engine::Ref<engine::Text> txt, float duration) {
    StartRoutine("CountToAdd", CountToAdd(start, Target, std::move(txt), duration));
}

// Not a coroutine itself: it hands back CountLabel's routine, set to red for a falling balance.
// CountToAdd is the green twin, and both report through score_, which score() returns.
engine::Routine MainMenu::CountTo(int start, int target, engine::Ref<engine::Text> txt,
                                  float duration) {
    return CountLabel(&engine(), start, target, std::move(txt), duration, engine::Color::Red(),
                      &score_);
}

engine::Routine MainMenu::CountToAdd(int start, int target, engine::Ref<engine::Text> txt,
                                     float duration) {
    return CountLabel(&engine(), start, target, std::move(txt), duration, engine::Color::Green(),
                      &score_);
}

void MainMenu::RewardCoins(int amount) {
    PlayEffect(CoinCountLong);
    ProgressStore store = ProgressStore::Of(*this);
    const int coins = store.GetInt(ProgressStore::kCoins);
    // The label takes three seconds to climb, but the balance is stored at once, so the coins do
    // not depend on the count finishing. From 1000, a reward of 200 counts to 1200.
    StartRoutine("CountToAdd",
                 CountToAdd(coins, ProgressStore::ClampedSum(coins, amount), TotalCoins, 3.0f));
    store.SetInt(ProgressStore::kCoins,
                 ProgressStore::ClampedSum(store.GetInt(ProgressStore::kCoins), amount));
    // Flushed after the write so that the new balance is included.
    store.Flush();
}

void MainMenu::OnClickRewardCoinInMenu() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->AskForReward(Admob_Ads::PendingReward::CoinsMenu);
}

void MainMenu::OnClickRewardCoinInStore() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->AskForReward(Admob_Ads::PendingReward::CoinsStore);
}

void MainMenu::ShowInitAds() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->ShowInterstitial();
}

void MainMenu::PlayEffect(const engine::ClipRef& clip) {
    if (ProgressStore::Of(*this).GetInt(ProgressStore::kSound) != 1 || !AudioSource)
        return;
    // Effects and clicks share one source, so each replaces the clip set before. Volume is set to
    // full here, while PlaySoundOnClick keeps whatever is set.
    AudioSource->clip = clip;
    AudioSource->volume = 1.0f;
    AudioSource->Play();
}

void MainMenu::PlaySoundOnClick(int index) {
    if (ProgressStore::Of(*this).GetInt(ProgressStore::kSound) != 1 || !AudioSource)
        return;
    if (index < 0 || index >= int(audioClips.size()))
        return;
    AudioSource->clip = audioClips[std::size_t(index)];
    AudioSource->Play();
}

void MainMenu::RateUs() {
    // The market scheme opens the app's page in the store on Android. Without a Device, this and
    // the two commands below do nothing.
    if (auto* device = engine().Find<engine::Device>())
        device->OpenUrl("market://details?id=" + std::string(kApplicationIdentifier));
}

void MainMenu::OpenLink(const std::string& link) {
    if (auto* device = engine().Find<engine::Device>())
        device->OpenUrl(link);
}

void MainMenu::ExitApp() {
    if (auto* device = engine().Find<engine::Device>())
        device->RequestQuit();
}

}  // namespace game
