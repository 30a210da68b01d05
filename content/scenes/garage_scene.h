#pragma once
#include "engine/core/scene_manager.h"

namespace content {
// The garage: the MainMenu controller and its widgets.
engine::SceneDefinition GarageScene();
}  // namespace content
