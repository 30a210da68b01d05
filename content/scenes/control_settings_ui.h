#pragma once
// The controls' settings panel (game/driving/control_settings_panel.h) as the garage and
// the driving scene show it: a dimmed full-screen panel "ControlSettingsPanel" with a
// card of one row per setting (two columns side by side in landscape, one column
// upright) and "Done", kept clear of the ad slots of both screens. Built hidden; the
// scene's "OpenControlSettings" button shows it.

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace content {

// The panel's controller object "ControlSettings" (with the panel under it).
engine::GameObject& BuildControlSettings(engine::Scene& scene);

}  // namespace content
