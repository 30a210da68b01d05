#pragma once
// Mirrors a piece of the screen left to right: every UiRect under `root` (not the root's
// own) swaps its horizontal anchors, pivot and offset, in both its landscape and its
// portrait placement, so a control at the bottom-left goes to the bottom-right the same
// distance in from the edge. Mirroring twice restores the layout exactly.

#include "engine/core/game_object.h"

namespace game {

void MirrorLeftRight(engine::GameObject& root);

}  // namespace game
