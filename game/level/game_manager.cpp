/*
 * Runs the driving scene: it reads the stored choice of car and level, spawns both from templates,
 * and replaces them on restart, next and skip. The store and currentLevel are kept in step by
 * hand: OnNext writes the next index first, and LoadLevel then spawns from the store and raises
 * currentLevel to match. Replacing a level follows one order: tell ShowMe, destroy the old level
 * and create the new one, then do the same for the car. The time scale belongs to the engine and
 * outlives panels and scenes, so the ways out of a pause set it back to 1. Music, sound effects
 * and rewarded payments go through shared helpers here, which check the stored settings or the
 * standing offer before acting.
 */
#include "game/level/game_manager.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/loading/loading_screen.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/admob_ads.h"
#include "game/driving/player_driver.h"
#include "game/level/ghost.h"
#include "game/level/level_info.h"
#include "game/level/show_me.h"
#include "game/progress/progress_store.h"
#include "game/shared/coin_count.h"
#include "game/startup/scene_list.h"

namespace game {

namespace {
// Levels are counted from 0 in the code and the store but from 1 on screen, so index 0 reads
// "Level 1".
std::string LevelLabel(int levelIndex) {
    return "Level " + std::to_string(levelIndex + 1);
}

// Gives null both for a car that is gone and for one without a controller, so callers need a
// single check.
engine::VehicleController* ControllerOf(const engine::Ref<engine::GameObject>& vehicle) {
    return vehicle ? vehicle->GetComponent<engine::VehicleController>() : nullptr;
}
}  // namespace

void GameManager::OnCreate() {
    SceneControllers::Set(*this);
    if (Admob_Ads* ads = Admob_Ads::Instance(engine())) {
        // The button handlers merely ask for a reward; the paying is done by these callbacks,
        // which may come much later and in another state of the game, such as while paused.
        ads->SetRewardPayer(Admob_Ads::PendingReward::CoinsDouble, this,
                            [this] { RewardDoubleCoins(); });
        ads->SetRewardPayer(Admob_Ads::PendingReward::LevelSkip, this,
                            [this] { RewardSkipLevel(); });
    }
}

void GameManager::OnStart() {
    // Without a level and a car there is nothing to drive: say why (the data error itself
    // was logged when the lists were made) and leave the scene standing empty.
    if (Levels.empty() || Vehicles.empty()) {
        engine::Log::Error(std::string("driving scene cannot start: there is no ") +
                           (Levels.empty() ? "level" : "vehicle") +
                           " to play (the game's data failed to load)");
        if (LevelText)
            LevelText->text = "Level data failed to load";
        return;
    }
    // Both stored indices are checked against the lists before anything is spawned. With 12
    // levels, a stored 12 is one past the end and falls back to 0.
    ProgressStore store = ProgressStore::Of(*this);
    currentVehicle = store.GetInt(ProgressStore::kSelectedCar);
    currentLevel = store.GetInt(ProgressStore::kSelectedLevel);
    if (currentVehicle < 0 || currentVehicle >= int(Vehicles.size())) {
        engine::Log::Warning("level start: stored vehicle " + std::to_string(currentVehicle) +
                             " is not in the list; driving vehicle 0");
        currentVehicle = 0;
    }
    if (currentLevel < 0 || currentLevel >= int(Levels.size())) {
        engine::Log::Warning("level start: stored level " + std::to_string(currentLevel) +
                             " is not in the list; playing level 0");
        currentLevel = 0;
    }

    if (PlayerDriver* driver = PlayerDriver::Of(engine()))
        driver->SetControlScheme(SchemeOfStoredControls(store.GetInt(ProgressStore::kControls)));

    // The level is created before the car, because CreateVehicle starts the level's ghost, and the
    // label and music follow once there is something to drive.
    CreateLevel(currentLevel);
    CreateVehicle();
    SetLevelLabel();
    PlayCurrentTrack();
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::LevelStarted);
}

void GameManager::OnLateUpdate() {
    ShowGear();
}

void GameManager::ShowGear() {
    // The car's own gearbox decides: the keyboard and the automatic handling reverse
    // without any gear button, and neutral is a gear of its own.
    const engine::VehicleController* controller = ControllerOf(SpawnedVehicle);
    if (!controller)
        return;
    // Neutral is asked for first and overrules the gear number, so exactly one of the three states
    // holds: neutral, reverse or forward.
    const bool neutral = controller->neutral();
    const bool reverse = !neutral && controller->currentGear() < 0;
    // This runs each frame, so SetActive is called only when the lamp's state really changes.
    auto show = [](const engine::Ref<engine::GameObject>& o, bool shown) {
        if (o && o->activeSelf() != shown)
            o->SetActive(shown);
    };
    show(Gears[0], !neutral && !reverse);
    show(Gears[1], reverse);
    show(NeutralGear, neutral);
}

bool GameManager::MusicOn() const {
    // A store never seeded (a level loaded without the garage) has music on, as the first
    // run seeds it.
    const ProgressStore store = ProgressStore::Of(*this);
    return !store.HasKey(ProgressStore::kMusic) || store.GetInt(ProgressStore::kMusic) != 0;
}

void GameManager::PlayMusic() {
    if (TrackSource && MusicOn())
        TrackSource->Play();
}

// Spawns a level and points SpawnedLevel at it. It does not destroy the level that was there, so
// callers that replace one do that first, and it leaves currentLevel to them.
void GameManager::CreateLevel(int index) {
    if (Levels.empty())
        return;
    if (index < 0 || index >= int(Levels.size())) {
        engine::Log::Warning("stored level " + std::to_string(index) +
                             " has no template; playing level 0");
        index = 0;
    }
    SpawnedLevel = &Levels[std::size_t(index)]->Create(engine());
}

void GameManager::CreateVehicle() {
    // Unlike CreateLevel this does not fall back to the first template; OnStart has already
    // brought currentVehicle into range.
    if (currentVehicle < 0 || currentVehicle >= int(Vehicles.size()))
        return;
    // Without a spawn point the car is created with no parent.
    engine::Transform* parent = VehicleSpawnPoint ? &VehicleSpawnPoint->transform() : nullptr;
    SpawnedVehicle = &Vehicles[std::size_t(currentVehicle)]->Create(engine(), parent);
    if (auto* controller = ControllerOf(SpawnedVehicle))
        controller->StartEngine();
    // The level's ghost starts beside it (and its run is recorded).
    if (Ghost* ghost = Ghost::Of(engine()))
        ghost->VehicleCreated();
}

// A player-made level goes by its title, or by its number when it has none. These levels follow
// the built-in ones in the list: with ownLevelsFrom at 40, index 42 is "My level 3".
std::string GameManager::LevelName() const {
    if (!PlayingOwnLevel())
        return LevelLabel(currentLevel);
    const LevelInfo* info = SpawnedLevel ? SpawnedLevel->GetComponent<LevelInfo>() : nullptr;
    if (info && !info->title.empty())
        return info->title;
    return "My level " + std::to_string(currentLevel - ownLevelsFrom + 1);
}

std::string GameManager::SkipFromName() const {
    if (!PlayingOwnLevel())
        return "Lev " + std::to_string(currentLevel + 1);
    return "My level " + std::to_string(currentLevel - ownLevelsFrom + 1);
}

// Names the level after the current one, hence +2: index 4 is "Lev 5" on screen and a skip leads
// to "Lev 6".
std::string GameManager::SkipToName() const {
    if (!PlayingOwnLevel())
        return "Lev " + std::to_string(currentLevel + 2);
    // A skip of one's own level goes on as Next does (RewardSkipLevel).
    if (currentLevel + 1 >= int(Levels.size()))
        return "Garage";
    return "My level " + std::to_string(currentLevel - ownLevelsFrom + 2);
}

void GameManager::SetLevelLabel() {
    if (LevelText)
        LevelText->text = PlayingOwnLevel()
                              ? "My level " + std::to_string(currentLevel - ownLevelsFrom + 1)
                              : LevelLabel(currentLevel);
}

// Expects the store to hold the next level's index already. From level 4, OnNext stores 5, this
// spawns 5 and then raises currentLevel to 5. Called without that step, it would spawn the old
// level under a new number.
void GameManager::LoadLevel() {
    if (ShowMe* show = ShowMe::Of(engine()))
        show->LevelReplaced();
    if (SpawnedLevel)
        SpawnedLevel->Destroy();
    CreateLevel(ProgressStore::Of(*this).GetInt(ProgressStore::kSelectedLevel));
    currentLevel = currentLevel + 1;
    if (SpawnedVehicle)
        SpawnedVehicle->Destroy();
    CreateVehicle();
    if (LevelCompleted)
        LevelCompleted->SetActive(false);
    SetLevelLabel();
    PlayMusic();
}

// Takes the gear button's value: 0 is forward, 1 neutral and 2 reverse. The value is remembered
// even when there is no active car to pass it to.
void GameManager::ChangeGear(int value) {
    gearDirection = value;
    engine::VehicleController* active = engine::VehicleController::ActivePlayer(engine());
    if (!active)
        return;
    // Comes before the shift, so the car is in semi-automatic mode when the chosen gear is asked
    // for.
    active->SetSemiAutomatic(true);
    if (PlayerDriver* driver = PlayerDriver::Of(engine()))
        driver->GearChosen();
    if (value == 0) {
        // Started on the car's controller and not on this manager, so the shift belongs to the car
        // that makes it.
        active->StartRoutine("ChangeGear", active->ChangeGear(0));
        active->SetNeutral(false);
        if (Gears[0])
            Gears[0]->SetActive(true);
        if (Gears[1])
            Gears[1]->SetActive(false);
    } else if (value == 2) {
        active->StartRoutine("ChangeGear", active->ChangeGear(-1));
        active->SetNeutral(false);
        if (Gears[1])
            Gears[1]->SetActive(true);
        if (Gears[0])
            Gears[0]->SetActive(false);
    } else if (value == 1) {
        // No lamp is set here; ShowGear reads the gearbox and lights the neutral one.
        active->SetNeutral(true);
    }
}

void GameManager::ShowGearForward() {
    if (Gears[0])
        Gears[0]->SetActive(true);
    if (Gears[1])
        Gears[1]->SetActive(false);
}

void GameManager::OnPause() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::Paused);
    // The clock is slowed to a hundredth, not stopped. One second of scaled time takes 100 real
    // ones, so a call due in 10 s would be about 1000 s away.
    engine().time().SetTimeScale(0.01f);
    if (PausePanel)
        PausePanel->SetActive(true);
}

void GameManager::OnResume() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::Resumed);
    engine().time().SetTimeScale(1.0f);
    if (PausePanel)
        PausePanel->SetActive(false);
}

void GameManager::OnHome() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::Home);
    // The garage would otherwise inherit the slowed clock when the player leaves from the pause
    // panel.
    engine().time().SetTimeScale(1.0f);
    if (auto* loader = engine().world().FindComponent<engine::LoadingScreen>()) {
        loader->Load(scenes::kGarageName);
    } else {
        // The scene always holds a loader; without one the garage still loads.
        engine().scenes().LoadAsync(scenes::kGarageName);
    }
}

// Spawns the stored level afresh and leaves currentLevel alone. Destroying the old level also ends
// the calls and routines of its finish, so a win under way is not paid after a restart.
void GameManager::Restart() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::Restart);
    engine().time().SetTimeScale(1.0f);
    if (ShowMe* show = ShowMe::Of(engine()))
        show->LevelReplaced();
    if (SpawnedLevel)
        SpawnedLevel->Destroy();
    CreateLevel(ProgressStore::Of(*this).GetInt(ProgressStore::kSelectedLevel));
    if (SpawnedVehicle)
        SpawnedVehicle->Destroy();
    CreateVehicle();
    ShowGearForward();
    for (auto* panel : {&LevelCompleted, &LevelFailed, &PausePanel})
        if (*panel)
            (*panel)->SetActive(false);
    // The win sequence switches off both the driving camera and the controls, so a restart from
    // the level-complete panel has to bring them back.
    if (DrivingCamera)
        DrivingCamera->SetActive(true);
    if (ControllerPanel)
        ControllerPanel->SetActive(true);
    PlayMusic();
}

void GameManager::OnNext() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::Next);
    // The last level has no template after it: leave for the garage instead of storing a
    // level index that no button and no template has.
    if (currentLevel + 1 >= int(Levels.size())) {
        engine::Log::Info("next level: level " + std::to_string(currentLevel + 1) +
                          " was the last; back to the garage");
        OnHome();
        return;
    }
    // Must be stored before LoadLevel, which takes the level to spawn from the store.
    ProgressStore::Of(*this).SetInt(ProgressStore::kSelectedLevel, currentLevel + 1);
    LoadLevel();
    ShowGearForward();
    if (DrivingCamera)
        DrivingCamera->SetActive(true);
    if (ControllerPanel)
        ControllerPanel->SetActive(true);
}

void GameManager::PlayCurrentTrack() {
    if (!TrackSource || Tracks.empty())
        return;
    // The empty list is ruled out above, since clamp needs an upper bound that is not below the
    // lower one.
    currentTrack_ = std::clamp(currentTrack_, 0, int(Tracks.size()) - 1);
    // The clip is set even when music is off, so the right track is ready if it is resumed later.
    TrackSource->clip = Tracks[std::size_t(currentTrack_)];
    PlayMusic();
}

void GameManager::StopCurrentTrack() {
    if (TrackSource)
        TrackSource->Stop();
}

void GameManager::PauseCurrentTrack() {
    if (TrackSource)
        TrackSource->Pause();
}

void GameManager::ResumeCurrentTrack() {
    // Goes through PlayMusic so that resuming respects the stored music setting.
    PlayMusic();
}

void GameManager::PlayNextTrack() {
    if (Tracks.empty())
        return;
    currentTrack_ += 1;
    // Wraps past the end: with 3 tracks, 2 is followed by 0. PlayPrevTrack wraps the other way,
    // from 0 to 2.
    if (currentTrack_ > int(Tracks.size()) - 1)
        currentTrack_ = 0;
    PlayCurrentTrack();
}

void GameManager::PlayPrevTrack() {
    if (Tracks.empty())
        return;
    currentTrack_ -= 1;
    if (currentTrack_ < 0)
        currentTrack_ = int(Tracks.size()) - 1;
    PlayCurrentTrack();
}

// Effects share one source, so a new one takes the place of whatever effect was still playing.
void GameManager::PlayEffect(const engine::ClipRef& clip) {
    if (ProgressStore::Of(*this).GetInt(ProgressStore::kSound) != 1 || !AudioSource)
        return;
    AudioSource->clip = clip;
    AudioSource->volume = 1.0f;
    AudioSource->Play();
}

void GameManager::OnClickDoubleCoins() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->AskForReward(Admob_Ads::PendingReward::CoinsDouble);
}

void GameManager::OnClickLevelSkip() {
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->AskForReward(Admob_Ads::PendingReward::LevelSkip);
}

// Opens the offer for one win. RewardDoubleCoins closes it, so a reward that arrives a second time
// finds nothing to pay.
void GameManager::OfferDoubleCoins() {
    doubleCoinsOffered_ = true;
    if (DoubleCoinsButton)
        DoubleCoinsButton->SetActive(true);
}

void GameManager::RewardDoubleCoins() {
    if (!doubleCoinsOffered_) {
        engine::Log::Info("double coins: nothing on offer (already paid for this win)");
        return;
    }
    // Closed before anything is paid, so the offer cannot be used twice.
    doubleCoinsOffered_ = false;
    if (DoubleCoinsButton)
        DoubleCoinsButton->SetActive(false);
    PlayEffect(CoinCountShort);
    ProgressStore store = ProgressStore::Of(*this);
    const int balance = store.GetInt(ProgressStore::kCoins);
    // The label counts from the balance before the payment to that balance plus the
    // level's coins.
    StartRoutine("CountToAdd", CountToAdd(balance, ProgressStore::ClampedSum(balance, coinsAmount),
                                          TotalCoinInComplete, 1.5f));
    store.SetInt(
        ProgressStore::kCoins,
        ProgressStore::ClampedSum(store.GetInt(ProgressStore::kCoins), 2 * int64_t(coinsAmount)));
    // Has the store write its changes now instead of leaving the payment pending.
    store.Flush();
}

void GameManager::RewardSkipLevel() {
    ProgressStore store = ProgressStore::Of(*this);
    if (PlayingOwnLevel()) {
        // Skipping one's own level opens nothing: on to the next own level (or home).
        engine().time().SetTimeScale(1.0f);
        for (auto* panel : {&LevelFailed, &PausePanel})
            if (*panel)
                (*panel)->SetActive(false);
        OnNext();
        return;
    }
    // A skip opens the next level just as a win does, but pays no coins and records no stars.
    // Skipping index 6 opens index 7 and makes it the current one.
    store.SetInt(ProgressStore::Key(ProgressStore::kLevels, currentLevel + 1), 1);
    store.SetInt(ProgressStore::kCurrentLevel, currentLevel + 1);
    // The skip is paid from the failed panel, or later (a pending skip paid by the next
    // video, perhaps while paused): the next level starts at normal speed with neither
    // panel up, so its skip button cannot be paid a second time.
    engine().time().SetTimeScale(1.0f);
    for (auto* panel : {&LevelFailed, &PausePanel})
        if (*panel)
            (*panel)->SetActive(false);
    OnNext();
}

void GameManager::StartCountAdd(int start, int Target, engine::Ref<engine::Text> txt,
                                float duration) {
    StartRoutine("CountToAdd", CountToAdd(start, Target, txt, duration));
}

// Not a coroutine itself: it builds the one from CountLabel and hands it back to be started. That
// routine keeps a pointer to score_, so it must not outlive this manager; both callers here start
// it on the manager itself.
engine::Routine GameManager::CountToAdd(int start, int target, engine::Ref<engine::Text> txt,
                                        float duration) {
    return CountLabel(&engine(), start, target, std::move(txt), duration, engine::Color::Green(),
                      &score_);
}

}  // namespace game
