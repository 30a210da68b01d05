#pragma once
// Builds level templates from level data: the ground, the fence round the lot, the
// obstacles (each with HitDetection; the collision shape is the very primitive that is
// drawn; barrier arms and sliding gates with their moving part), the finish trigger with
// its painted bay, stage zones, decks and ramps, and the celebration particles.

#include <vector>

#include "content/data/level_data.h"
#include "content/scenes/layers.h"
#include "engine/core/object_template.h"

namespace content {

// Template of one level; its root is named "Level" + (index + 1), e.g. "Level1".
engine::TemplateRef MakeLevelTemplate(const LevelData& level, int index);
std::vector<engine::TemplateRef> MakeLevelTemplates(const std::vector<LevelData>& levels);
// The lot of `level` with nothing on it, under `root`: the ground, the fence, and the
// setting's scenery, sky and light (the editor shows a draft's lot this way; the scenery
// is made once per `level.file` and `index`).
void BuildLot(engine::GameObject& root, const LevelData& level, int index);

}  // namespace content
