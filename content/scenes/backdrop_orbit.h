#pragma once
// The level-complete backdrop: while the panel shows, a camera behind it spins slowly
// round the parked vehicle (MouseOrbit).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {
class MouseOrbit;
}

namespace content {

// Points its object's MouseOrbit at the vehicle (the object tagged "Player") each time
// it is enabled.
class OrbitThePlayer : public engine::Component {
  public:
    void OnEnable() override;
};

// Adds the spinning camera under `panel` (the level-complete panel), so it shows with it.
void AddCompleteBackdrop(engine::GameObject& panel);

}  // namespace content
