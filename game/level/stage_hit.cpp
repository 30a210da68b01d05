/*
 * Trigger callbacks set one flag, ishold, and the per-frame update reads it to copy the zone's
 * rotation onto the spawned vehicle.
 */
#include "game/level/stage_hit.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/level/game_manager.h"

namespace game {

void StageHit::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player"))
        return;
    if (auto* animator = gameObject().GetComponent<engine::Animator>())
        animator->SetEnabled(true);
    ishold = true;
}

void StageHit::OnTriggerExit(engine::Collider& /*other*/) {
    ishold = false;
}

void StageHit::OnUpdate() {
    if (!ishold)
        return;
    GameManager* gm = GameManager::Instance(engine());
    if (!gm || !gm->SpawnedVehicle)
        return;
    // Local rotations are copied, not world ones, so the two match in the world only while their
    // parents are turned alike.
    gm->SpawnedVehicle->transform().SetLocalRotation(transform().localRotation());
}

}  // namespace game
