#pragma once
// Mirrors a piece of the screen left to right: every UiRect under `root` (not the root's
// own) swaps its horizontal anchors, pivot and offset, in both its landscape and its
// portrait placement, so a control at the bottom-left goes to the bottom-right the same
// distance in from the edge. Mirroring twice restores the layout exactly.
//
// A group that reads in an order (the gear row's R N D) carries MirrorAsOne: its own rect
// is mirrored, so the group moves to the other side as a whole, and what lies inside it
// keeps its place within it.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// Marks a UI group that MirrorLeftRight moves as a whole, leaving its order inside as it is.
class MirrorAsOne : public engine::Component {};

void MirrorLeftRight(engine::GameObject& root);

}  // namespace game
