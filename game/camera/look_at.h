#pragma once
// A marker for scene content: names the object something should look at. It has no
// behaviour of its own (its per-frame callback does nothing).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {

class LookAt : public engine::Component {
  public:
    engine::Ref<engine::GameObject> lookAt;  // scene: the object looked at. Default none.
};

}  // namespace game
