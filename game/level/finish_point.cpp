#include "game/level/finish_point.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/admob_ads.h"
#include "game/level/drive_and_door.h"
#include "game/level/game_manager.h"
#include "game/level/level_particles.h"
#include "game/progress/progress_store.h"

namespace game {
namespace {
constexpr const char* kPlayerTag = "Player";
const engine::Vec3 kDoorClosed{0, 0, 0};
const engine::Vec3 kDoorOpen{0, 60, 0};
}  // namespace

void FinishPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerTag) || !isTrigger)
        return;
    GameManager* gm = GameManager::Instance.get();
    if (!gm)
        return;
    isTrigger = false;
    Invoke("StopVehicle", 10.0, [this] { StopVehicle(); });
    if (gm->TrackSource)
        gm->TrackSource->Pause();
    if (gm->SpawnedLevel)
        if (auto* particles = gm->SpawnedLevel->GetComponent<LevelParticles>())
            if (particles->Particles)
                particles->Particles->SetActive(true);
    engine::GameObject* vehicle = gm->SpawnedVehicle.get();
    if (vehicle) {
        if (auto* body = vehicle->GetComponent<engine::Rigidbody>())
            body->SetKinematic(true);
        if (auto* controller = vehicle->GetComponent<engine::VehicleController>())
            controller->KillEngine();
    }
    if (gm->ControllerPanel)
        gm->ControllerPanel->SetActive(false);
    DriveAndDoor* doors = vehicle ? vehicle->GetComponent<DriveAndDoor>() : nullptr;
    if (doors) {
        if (doors->Driver)
            doors->Driver->SetActive(false);
        if (doors->ExitDriver) {
            doors->ExitDriver->SetActive(true);
            if (auto* animator = doors->ExitDriver->GetComponent<engine::Animator>())
                animator->SetEnabled(true);
        }
    }
    if (gm->DrivingCamera)
        gm->DrivingCamera->SetActive(false);
    if (doors && doors->Camera) {
        doors->Camera->SetActive(true);
        auto& tweens = engine().Get<engine::Tweens>();
        tweens.TweenLocalRotation(doors->Camera->transform(), {15, 90, 0}, 3.0f);
        tweens.TweenLocalPosition(doors->Camera->transform(), {-5.5f, 1, 0}, 3.0f);
    }
    Invoke("GameWinAudio", 10.0, [this] { GameWinAudio(); });
    StartRoutine("_OpenDoors", _OpenDoors());
    StartRoutine("_CloseDoors", _CloseDoors());
}

engine::Routine FinishPoint::_OpenDoors() {
    co_await engine::WaitSeconds{1.0};
    if (GameManager* gm = GameManager::Instance.get())
        gm->PlayEffect(gm->DoorOpen);
    OpenDoors();
}

engine::Routine FinishPoint::_CloseDoors() {
    co_await engine::WaitSeconds{4.0};
    CloseDoor();
    Invoke("DoorCloseAudio", 1.0, [this] { DoorCloseAudio(); });
}

namespace {
void SwingDoors(engine::Engine& e, const engine::Vec3& from, const engine::Vec3& to) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->SpawnedVehicle)
        return;
    auto* doors = gm->SpawnedVehicle->GetComponent<DriveAndDoor>();
    if (!doors)
        return;
    auto& tweens = e.Get<engine::Tweens>();
    for (auto& door : doors->Door) {
        if (!door)
            continue;
        tweens.TweenLocalRotation(door->transform(), from, 0.0f);
        tweens.TweenLocalRotation(door->transform(), to, 1.0f);
    }
}
}  // namespace

void FinishPoint::OpenDoors() {
    SwingDoors(engine(), kDoorClosed, kDoorOpen);
}
void FinishPoint::CloseDoor() {
    SwingDoors(engine(), kDoorOpen, kDoorClosed);
}

void FinishPoint::DoorCloseAudio() {
    if (GameManager* gm = GameManager::Instance.get())
        gm->PlayEffect(gm->DoorClose);
    Invoke("WinCelebration", 1.0, [this] { WinCelebration(); });
}

void FinishPoint::WinCelebration() {
    if (GameManager* gm = GameManager::Instance.get())
        gm->PlayEffect(gm->WinCelebartion);
}

void FinishPoint::GameWinAudio() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm)
        return;
    // The draw happens even with the sound off, so runs stay alike.
    const int pick = engine().random().Range(0, int(gm->GameWin.size()));
    if (gm->GameWin.empty())
        return;
    gm->PlayEffect(gm->GameWin[std::size_t(pick)]);
}

void FinishPoint::StopVehicle() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm)
        return;
    ProgressStore store = ProgressStore::Of(*this);
    gm->coinsAmount = engine().random().Range(300, 800);
    store.SetInt(ProgressStore::kCoins,
                 ProgressStore::ClampedSum(store.GetInt(ProgressStore::kCoins), gm->coinsAmount));
    const int level = gm->currentLevel;
    if (gm->LevelNoInComplete)
        gm->LevelNoInComplete->text = "Level " + std::to_string(level + 1);
    if (gm->TotalCoinInComplete)
        gm->TotalCoinInComplete->text = std::to_string(gm->coinsAmount);
    if (gm->DoubleCoinInComplete)
        gm->DoubleCoinInComplete->text = std::to_string(2 * gm->coinsAmount);
    gm->OfferDoubleCoins();
    if (gm->LevelCompleted)
        gm->LevelCompleted->SetActive(true);
    store.SetInt(ProgressStore::Key(ProgressStore::kLevels, level + 1), 1);
    store.SetInt(ProgressStore::kCurrentLevel, level + 1);
    if (Admob_Ads* ads = Admob_Ads::Instance.get()) {
        ads->ShowInterstitial();
        ads->showBanner();
        ads->ChangebannerPosition(1);
        ads->ShowAdmobRect();
        ads->ChangeRectPosition(2);
    }
}

}  // namespace game
