#pragma once
// Puts the driving screen's own controls out of sight while a card is up (pause, level
// complete, level failed): they cannot be used under the card, and the card's ads sit in
// the screen's corners, just where the controls are, so dimmed controls peeked out around
// the ads. Only their pictures and labels go (the graphics are switched off, then on
// again): the objects stay as they are, so the driver and the scheme panels that live
// among them go on working. Runs after every update, so the screen is right in the frame
// the card comes up.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace engine {
class UiGraphic;
}

namespace content::ui {

class HudVeil : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> cards;     // any of them up: veiled
    std::vector<engine::Ref<engine::GameObject>> controls;  // out of sight while veiled
    void OnLateUpdate() override;
    bool veiled() const { return veiled_; }

  private:
    void Veil();
    void Lift();
    bool veiled_ = false;
    std::vector<engine::Ref<engine::UiGraphic>> hidden_;  // what Veil switched off
};

}  // namespace content::ui
