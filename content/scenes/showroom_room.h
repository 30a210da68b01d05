#pragma once
// The garage's room round the showroom floor: walls with a roller door, a ceiling with
// lamp strips, a turntable and painted bay under the shown vehicle, and the props of a
// working garage (tyre stacks, a tool cabinet, a workbench, the garage's sign). Scenery
// only: nothing collides and nothing moves. Everything stands outside the camera's
// farthest orbit (12 m) but the floor marks, so the view is never blocked.

#include "engine/core/scene.h"

namespace content {

// Builds the room under one root object, "ShowroomRoom".
void BuildShowroomRoom(engine::Scene& s);

}  // namespace content
