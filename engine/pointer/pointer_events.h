#pragma once
// Pointer presses on scene objects: a press (the mouse's primary button or a finger going
// down) is cast as a ray from the scene's main camera through the pointer into the
// physics world, triggers included. When it hits a collider that is not under the UI
// (a press on a UI graphic belongs to the UI), that collider's object holds the press:
// its components that implement PointerDragHandler hear OnPointerDrag every following
// frame while the same mouse button or finger stays down, and OnPointerUp once it is let
// go. One press is held at a time; presses while one is held are ignored.
//
// It is an engine module and a service. Install it after the Input and PhysicsWorld
// services (and after the Axes, when the console's drags should move the axes):
//
//   engine::PointerEvents::Install(engine);
//   ... from the console: engine.Get<engine::PointerEvents>().Drag(object, {40, 0});
//
// BeginFrame runs after the Input service latched the frame: the frame's callbacks see
// the drag state that goes with the input they read.
//
// Handlers are the enabled components of the hit collider's own object; a collider that
// belongs to a rigid body on a parent object reports to its own object only. Without a
// main camera (camera.h) no press is taken.

#include "engine/core/engine_module.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {

class Engine;
class GameObject;
class Input;
class PhysicsWorld;

class PointerEvents : public EngineModule {
  public:
    explicit PointerEvents(Engine& engine);

    // Provides a new PointerEvents service and adds it as a module. Call once, after the
    // Input and PhysicsWorld services were installed.
    static PointerEvents& Install(Engine& engine);

    // A drag by `deltaPixels` (design px, x right, y down) on `object`'s collider, as the
    // console's `pointer drag NAME DX DY` asks: OnPointerDrag(deltaPixels) to the
    // object's handlers now, and the movement into the next frame's pointer axes (when an
    // Axes service is installed). False, with nothing changed, when the object is not
    // active or has no enabled collider or no enabled handler.
    bool Drag(GameObject& object, Vec2 deltaPixels);
    // The release after a drag on `object` (`pointer up NAME`): OnPointerUp to its
    // handlers now. The press the real pointer holds on it, if any, ends too. False, with
    // nothing changed, under the same conditions as Drag.
    bool Up(GameObject& object);

    // The object holding the real pointer's press, or null.
    GameObject* pressedObject() const { return pressed_.get(); }

    // --- EngineModule
    void BeginFrame() override;

  private:
    // Sends to every enabled handler of `object`; false when it has none.
    static bool SendDrag(GameObject& object, Vec2 deltaPixels);
    static bool SendUp(GameObject& object);
    static bool Takes(const GameObject& object);
    // The object whose collider the ray through `designPoint` hits first, or null.
    GameObject* HitAt(Vec2 designPoint) const;

    Engine& engine_;           // the engine served
    Ref<GameObject> pressed_;  // see pressedObject()
    int pressedContact_ = 0;   // contact id holding the press (Input::kMouseId or a finger)
};

}  // namespace engine
