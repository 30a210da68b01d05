#pragma once
// The settings panel of the controls (control_settings.h): one row per setting with its
// value, − / + buttons (a switch: one button that flips it), "Level now" for the tilt's
// calibration, and "Done". Reachable from the garage and from the pause panel; changes
// are stored at once and take effect at once (a level being played picks them up on
// the spot).
//
// Buttons are named after the method they call and the setting's store key:
// "LowerSteerSensitivity", "RaiseSteerSensitivity", "ToggleLeftHanded", "CalibrateTilt",
// "OpenControlSettings", "CloseControlSettings".

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "game/driving/control_settings.h"
#include "game/shared/scene_controllers.h"

namespace engine {
class Text;
}

namespace game {

class ControlSettingsPanel : public engine::Component {
  public:
    // The scene's settings panel, or null.
    static ControlSettingsPanel* Of(const engine::Engine& e) {
        return SceneControllers::Get<ControlSettingsPanel>(e);
    }

    // scene: the panel shown by OpenControlSettings (inactive until then).
    engine::Ref<engine::GameObject> Panel;
    // scene: each setting's value as shown, by kControlSettings index (null: not shown).
    std::array<engine::Ref<engine::Text>, kControlSettings.size()> Values;
    // scene: a line under the rows for what the last press did ("No tilt sensor here").
    engine::Ref<engine::Text> Note;

    void OpenControlSettings();
    void CloseControlSettings();
    // One step down / up; a switch flips.
    void Lower(const ControlSetting& s);
    void Raise(const ControlSetting& s);
    void Toggle(const ControlSetting& s);
    // Takes the way the device is held now as level for the tilt; a device without a tilt
    // sensor keeps the setting and says so.
    void CalibrateTilt();
    // Shows the stored values.
    void Refresh();

    void OnCreate() override;

  private:
    void Step(const ControlSetting& s, int steps);
    ControlSettings Stored() const;
};

}  // namespace game
