#pragma once
// The driver figure of a vehicle: a humanoid rig (engine/anim/humanoid_rig.h) of rounded
// limbs, a body, and a head with a face and hair.
// Seated, it also gets its animator and an IKRacer, and the vehicle (the figure's parent)
// gets what the figure holds on to: a steering wheel with the two hand grips, the two
// pedals and the look target ahead of the driver. Standing, it is the figure that gets
// out at the finish (its animator comes with its clip).

#include "engine/core/game_object.h"

namespace content {

// The figure's measures, metres: the standing figure's hips above its feet, the seated
// figure's hips above the seat, and the top of the seated figure's head above the seat.
inline constexpr float kFigureHipHeight = 0.84f;
inline constexpr float kFigureSeatHipHeight = 0.06f;
inline constexpr float kFigureSeatedHeight = 0.90f;

// Builds the figure under `figure`: seated, its origin on the seat (and `figure` placed
// at the seat in its parent already); standing, its origin between the feet. Every part
// is one of two shared unit shapes scaled to its size, so all figures batch together.
void BuildDriverFigure(engine::GameObject& figure, bool seated);

}  // namespace content
