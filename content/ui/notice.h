#pragma once
// A short line of text that tells the player why a press did nothing ("Win level 6 to
// open level 7", "Not enough coins"): shown on Say() for a few real seconds, then hidden
// again. Put it on the object to show (which is hidden until then); its Text, on the same
// object or the first child that has one, gets the message.

#include <string>

#include "engine/core/component.h"

namespace content::ui {

class Notice : public engine::Component {
  public:
    float seconds = 2.5f;  // real s on show. Default 2.5.

    void Say(std::string message);
    void OnUpdate() override;

  private:
    float left_ = 0.0f;  // real s still to show
};

}  // namespace content::ui
