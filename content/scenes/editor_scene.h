#pragma once
// The level editor's scene "Editor": a top-down view of the draft's lot with a grid, the
// palette of obstacle kinds and the spawn, bay and finish tools, and the buttons that
// check, test-drive, save and start a draft (content/scenes/editor_view.h does the
// placing by mouse and touch).

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace content {

engine::SceneDefinition EditorScene();
// Opens the editor from `scene` (the garage's button) behind the loading screen.
void OpenEditor(engine::Scene& scene);

}  // namespace content
