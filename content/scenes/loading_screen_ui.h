#pragma once
// The loading screen both menu scenes carry: a full-screen panel with a progress bar,
// shown by the engine's loader while the next scene builds.

#include "engine/core/scene.h"

namespace content {
void AddLoadingScreen(engine::Scene& scene);
}  // namespace content
