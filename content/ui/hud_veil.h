#pragma once
// Puts the driving screen's own controls away while a card is up (pause, level complete,
// level failed): they cannot be used under the card, and the card's ads sit in the
// screen's corners, just where the controls are, so dimmed controls peeked out around the
// ads. Runs after every update, so the screen is right in the frame the card comes up.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace content::ui {

class HudVeil : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> cards;     // any of them up: veiled
    std::vector<engine::Ref<engine::GameObject>> controls;  // put away while veiled
    void OnLateUpdate() override;
};

}  // namespace content::ui
