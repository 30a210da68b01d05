#pragma once
// Shows the one on-screen control panel that matches the driver's control scheme (the
// level start picks it from the stored setting) and hides the others.

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "game/driving/player_driver.h"

namespace content::ui {

class SchemePanels : public engine::Component {
  public:
    // By scheme: touch buttons, steering wheel, tilt, joystick.
    std::array<engine::Ref<engine::GameObject>, game::kControlSchemeCount> panels;
    // Whose scheme is shown.
    engine::Ref<game::PlayerDriver> driver;
    void OnUpdate() override;
};

}  // namespace content::ui
