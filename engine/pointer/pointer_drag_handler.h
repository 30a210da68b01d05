#pragma once
// What a component implements to hear the pointer pressed on its object's collider, held
// and released (PointerEvents, pointer_events.h). A component derives from both:
//
//   class Knob : public engine::Component, public engine::PointerDragHandler { ... };
//
// Both callbacks run on the main thread from PointerEvents' BeginFrame (before any
// component's OnStart, OnPhysicsStep or OnUpdate of that frame) or from the console
// between frames. They may touch anything; destroying the object ends the press.

#include "engine/core/math.h"

namespace engine {

class PointerDragHandler {
  public:
    virtual ~PointerDragHandler() = default;
    // Every frame the pointer stays down after it was pressed on this object's collider,
    // from the frame after the press: how far it moved this frame, design px (x right,
    // y down; (0, 0) while it holds still).
    virtual void OnPointerDrag(Vec2 /*deltaPixels*/) {}
    // The pointer was released (or the finger lifted) after it was pressed on this
    // object's collider.
    virtual void OnPointerUp() {}
};

}  // namespace engine
