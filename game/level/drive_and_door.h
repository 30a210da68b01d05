#pragma once
// Data on every vehicle template's root: the figures, doors and camera the win sequence
// works on. No behaviour of its own.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {

class DriveAndDoor : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Driver;      // the seated driver, visible while driving
    engine::Ref<engine::GameObject> ExitDriver;  // gets out once its animator is enabled
    // The doors, each pivoted at its hinge: local rotation (0,0,0) closed, (0,60,0) open.
    std::vector<engine::Ref<engine::GameObject>> Door;
    engine::Ref<engine::GameObject> Camera;  // mounted win camera, hidden while driving
};

}  // namespace game
