#pragma once
// The demonstration drive's controls in the driving scene (game/level/show_me.h): its
// controller, the failed panel's "Show me" (shown from the second failure), the pause
// panel's "Show me" for a rewarded video, and the banner shown while the autopilot drives,
// with its Stop button; the ghost of the best run (game/level/ghost.h) and its switch on the
// pause panel. Built after the panels and the HUD's veil.

#include "engine/core/scene.h"

namespace content {
namespace ui {
class HudVeil;
}

void BuildShowMe(engine::Scene& scene, ui::HudVeil& veil);

}  // namespace content
