#pragma once
// The shared materials of the game's scenery, made once and handed out by name, so every
// cone draws with one material (and one draw batch).

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace content::look {

// The material named `name`, made with `color` the first time it is asked for.
engine::MaterialRef Shared(std::string_view name, engine::Color color);
// Whether the material named `name` was made already.
bool Exists(std::string_view name);
// A shared plain material for a colour (obstacles of the same colour share it).
engine::MaterialRef Paint(engine::Color color);
// A shared car paint for a colour: the plain colour under a clear coat that reflects the
// sky (parked cars of the same colour share it).
engine::MaterialRef CarPaint(engine::Color color);

}  // namespace content::look
