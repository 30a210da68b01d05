#pragma once
// The shared materials of the game's scenery, made once per engine and handed out by
// name, so every cone draws with one material (and one draw batch). Each engine has its
// own library: a material changed in one engine is untouched in another.

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {
class Engine;
}

namespace content::look {

// The material named `name` in `engine`, made with `color` the first time it is asked for.
engine::MaterialRef Shared(engine::Engine& engine, std::string_view name, engine::Color color);
// Whether the material named `name` was made already in `engine`.
bool Exists(engine::Engine& engine, std::string_view name);
// A shared plain material for a colour (obstacles of the same colour share it).
engine::MaterialRef Paint(engine::Engine& engine, engine::Color color);
// A shared car paint for a colour: the plain colour under a clear coat that reflects the
// sky (parked cars of the same colour share it).
engine::MaterialRef CarPaint(engine::Engine& engine, engine::Color color);

}  // namespace content::look
