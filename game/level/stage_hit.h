#pragma once
// A stage zone (turntable, lift): a trigger that starts its own animation when the
// vehicle drives onto it, and makes the vehicle's rotation follow the zone's for as long
// as the vehicle stays inside. Any collider leaving the zone ends the following.

#include "engine/core/component.h"

namespace game {

class StageHit : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnUpdate() override;
    bool holding() const { return ishold; }

  private:
    bool ishold = false;  // the vehicle is on the stage
};

}  // namespace game
