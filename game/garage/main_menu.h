#pragma once
// The garage's controller. Its start-up runs the first-run seeding of the progress store
// before it reads anything else, then applies the stored settings.

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {

class MainMenu : public engine::Component {
  public:
    // The live garage controller; set on creation, never cleared (reads null once the
    // garage scene has ended).
    static engine::Ref<MainMenu> Instance;

    // --- set up by the scene
    // One widget per control scheme 0, 1, 2, each carrying an engine::Image.
    std::array<engine::Ref<engine::GameObject>, 3> ControlsButtons;

    void OnCreate() override;
    // Garage start-up (once, before the first frame).
    void OnStart() override;

    // Stores the control scheme and highlights its widget: the chosen one at scale 5 and
    // green, the others at scale 4 and white. Values other than 0, 1, 2 change nothing.
    void SetControls(int Index);
};

}  // namespace game
