#pragma once
#include "engine/core/scene_manager.h"

namespace content {
// The driving scene "GamePlay": the GameManager with every level and vehicle template,
// the spawn point, the chase camera, the sound sources, the HUD and on-screen controls,
// the level-complete, level-failed and pause panels, and the loading screen.
engine::SceneDefinition GamePlayScene();
}  // namespace content
