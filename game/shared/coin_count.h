#pragma once
// The coin label count: a frame-stepped routine that moves a label linearly from a start
// to a target value over a duration on the scaled clock, in a colour while counting (red
// while spending, green while earning) and white at the end. One step per frame:
//   first step: set the colour, timer 0;
//   while timer <= duration: value = start + (target - start) * clamp(timer / duration),
//     in 32-bit float, truncated toward zero; show it; wait a frame; timer += scaled dt;
//   then show the target exactly, in white.
// The first frame shows `start`. `score` receives every value shown (the owner's field).

#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace game {

// Pass everything by value (the routine outlives the call). `score` must belong to the
// component that runs the routine, so it lives as long as the routine does.
engine::Routine CountLabel(const engine::Engine* engine, int start, int target,
                           engine::Ref<engine::Text> txt, float duration, engine::Color color,
                           int* score);

}  // namespace game
