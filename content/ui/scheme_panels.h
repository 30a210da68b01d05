#pragma once
// Shows the one on-screen control panel that matches the control scheme in force (the
// level start picks the scheme from the stored setting) and hides the others.

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace content::ui {

class SchemePanels : public engine::Component {
  public:
    // By scheme: touch buttons, steering wheel, tilt, joystick.
    std::array<engine::Ref<engine::GameObject>, 4> panels;
    void OnUpdate() override;
};

}  // namespace content::ui
