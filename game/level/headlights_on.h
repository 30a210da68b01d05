#pragma once
// On a dark level's root: the player's vehicle drives with its low-beam headlights on.
// Asked every frame, so the vehicle that a restart or the next level puts in its place
// gets its lights too.

#include "engine/core/component.h"

namespace game {

class HeadlightsOn : public engine::Component {
  public:
    void OnUpdate() override;
};

}  // namespace game
