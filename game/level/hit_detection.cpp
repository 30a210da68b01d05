/*
 * Turns a collision with an object tagged Player into a failed level, in two stages: the immediate
 * response, and the panel with its sound half a second later. During a demonstration the contact
 * is handed to ShowMe and neither stage runs. Services and panel fields that are absent are passed
 * over.
 */
#include "game/level/hit_detection.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/physics/collision.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/admob_ads.h"
#include "game/level/game_manager.h"
#include "game/level/show_me.h"
#include "game/progress/progress_store.h"

namespace game {

void HitDetection::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.transform().gameObject().CompareTag("Player"))
        return;
    // A touch in a demonstration drive ends it; it is no failure of the player's.
    if (ShowMe* show = ShowMe::Of(engine()); show && show->demonstrating()) {
        show->DemonstrationTouched();
        return;
    }
    if (auto* device = engine().Find<engine::Device>())
        device->Vibrate();
    GameManager* gm = GameManager::Instance(engine());
    // The engine stopped is that of the GameManager's spawned vehicle, not one looked up from the
    // collision.
    if (gm && gm->SpawnedVehicle)
        if (auto* controller = gm->SpawnedVehicle->GetComponent<engine::VehicleController>())
            controller->KillEngine();
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
        animator->SetEnabled(true);
    Invoke("ActiveFailedPanel", 0.5, [this] { ActiveFailedPanel(); });
}

// Fills in the texts before the panel is made active. The ads are told of the failure even when
// there is no GameManager.
void HitDetection::ActiveFailedPanel() {
    GameManager* gm = GameManager::Instance(engine());
    if (gm) {
        if (gm->TrackSource)
            gm->TrackSource->Pause();
        gm->PlayEffect(gm->LoseAudio);
        if (gm->LevelInFail)
            gm->LevelInFail->text = gm->LevelName();
        if (gm->LevelNoInFail)
            gm->LevelNoInFail->text = gm->SkipFromName();
        if (gm->LevelNoNextInFail)
            gm->LevelNoNextInFail->text = gm->SkipToName();
        if (gm->LevelFailed)
            gm->LevelFailed->SetActive(true);
        if (ShowMe* show = ShowMe::Of(engine()))
            show->LevelFailed();
    }
    if (Admob_Ads* ads = Admob_Ads::Instance(engine()))
        ads->OnGameEvent(AdEvent::LevelFailed);
    // Drops calls still waiting under this name, left by further contacts during the delay.
    CancelInvoke("ActiveFailedPanel");
}

}  // namespace game
