#pragma once
#include "engine/core/scene_manager.h"

namespace content {
// The splash: the game's name over a night-time lot, the "Initilizer" set-up object and
// the SplashActivity that moves on to the garage.
engine::SceneDefinition SplashScene();
}  // namespace content
