#pragma once
// On every obstacle that fails the level. A contact with the vehicle shakes the device,
// kills the engine, starts the obstacle's animator if it has one and, 0.5 s later, shows
// the level-failed panel. Contacts within 0.5 s of each other show it once; each obstacle
// runs its own failure step.

#include "engine/core/component.h"

namespace game {

class HitDetection : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void ActiveFailedPanel();
};

}  // namespace game
