#pragma once
// Data on every level template's root: the celebration particles, hidden until the win.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {

class LevelParticles : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Particles;
};

}  // namespace game
