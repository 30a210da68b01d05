#pragma once
// What surrounds a level's lot, by the level's setting (content/look/level_setting.h): the
// ground beyond the fence, the buildings, trees, hedges, containers, cranes, pillars and
// lamp posts, the lot's painted bays, and its light (the sun, the sky, street lights at
// night). Everything stands beyond the fence or lies flat on the ground, and nothing of
// it has a collider, so a setting never changes what the car can hit in the lot.
//
// The scenery of a level is merged into a few meshes (one lit mesh over the palette, one
// glowing mesh at night, two ground surfaces), so a ring of fifty buildings and trees
// costs a few draw calls. They are made once per level, ahead of the level's first build
// (LookPrebuilder, during the splash).

#include "content/data/level_data.h"
#include "engine/core/game_object.h"

namespace content {

// Adds the scenery, the sky and the light of `level` (index `index`) under `root`.
void BuildLevelScenery(engine::GameObject& root, const LevelData& level, int index);
// Makes the meshes of the scenery of `level` if not made yet (the build then reuses them).
void PrebuildLevelScenery(engine::Engine& engine, const LevelData& level, int index);

}  // namespace content
