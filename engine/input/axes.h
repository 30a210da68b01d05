#pragma once
// Named axes and buttons over the Input service, the way the cameras read the player:
//
//   axis "Mouse X"            the pointer's sideways movement this frame, + to the right
//   axis "Mouse Y"            the pointer's upward movement this frame, + towards the top
//   axis "Mouse ScrollWheel"  the wheel this frame, + scrolled up (away from the player)
//   button "Fire1"            the primary press: the mouse's primary button
//
// The pointer is the first finger on the screen while one is down (a phone has no mouse),
// otherwise the mouse. Both axes are in axis units: kPointerAxisPerPixel per design px,
// so a drag of 10 design px in a frame reads 1. The wheel reads kScrollAxisPerNotch per
// notch. Movement fed with AddPointerMovement (the console's drags) is added to the
// pointer's in the next frame.
//
// Held keys are the Input service's (KeyHeld("left alt"), KeyHeld("left ctrl")). Mouse
// buttons beyond the primary one are not carried by the Input service: the app feeds them
// here (SetMouseButton), like every other event, between frames.
//
// It is an engine module and a service. Install it after the Input service, so its
// BeginFrame latches what was fed after Input latched the frame:
//
//   engine::Input::Install(engine);
//   engine::Axes::Install(engine);
//   ... in a component: engine().Find<engine::Axes>()
//
// Reading allocates nothing; an axis or button name that is not one of the above is a
// programmer error.

#include <string_view>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/input/touch.h"

namespace engine {

class Engine;
class Input;

enum class MouseButton {
    Primary = 0,    // the left button: the Input service's pointer button
    Secondary = 1,  // the right button
    Middle = 2,     // the wheel pressed down
};

class Axes : public EngineModule {
  public:
    // Axis units per design px of pointer movement ("Mouse X", "Mouse Y").
    static constexpr float kPointerAxisPerPixel = 0.1f;
    // Axis units per wheel notch ("Mouse ScrollWheel").
    static constexpr float kScrollAxisPerNotch = 0.1f;

    explicit Axes(const Input& input);

    // Provides a new Axes service over the engine's Input service and adds it as a
    // module. Call once, after Input::Install.
    static Axes& Install(Engine& engine);

    // --- feeding, between frames (takes effect at the next BeginFrame)

    // The secondary or middle mouse button went down / up. The primary button is fed to
    // the Input service (SetPointerButton); feeding it here changes nothing.
    void SetMouseButton(MouseButton button, bool down);
    // Pointer movement in design px that the next frame reads on top of the real
    // pointer's (the console's `pointer drag`). Adds up until the frame latches it.
    void AddPointerMovement(Vec2 designPx);

    // --- the frame's state (latched at BeginFrame)

    // "Mouse X", "Mouse Y" or "Mouse ScrollWheel", in axis units (see above).
    float Axis(std::string_view name) const;
    // "Fire1": held during this frame / went down / went up at the start of this frame.
    bool ButtonHeld(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    // A key of the Input service held during this frame (see input.h for the names).
    bool KeyHeld(std::string_view key) const;
    // A mouse button held during this frame.
    bool MouseButtonHeld(MouseButton button) const;

    // The pointer's movement this frame, design px (x right, y down): the first finger's
    // while one is down, else the mouse's, plus the fed movement.
    Vec2 pointerMovement() const;
    // Where the pointer is, design px: the first finger while one is down (or lifted this
    // frame), else the mouse.
    Vec2 pointerPosition() const;
    // The fingers of this frame (Input::touches()).
    const std::vector<Touch>& touches() const;

    // --- EngineModule
    void BeginFrame() override;

  private:
    const Input& input_;          // the service read
    bool secondaryFed_ = false;   // secondary button as last fed
    bool middleFed_ = false;      // middle button as last fed
    bool secondaryHeld_ = false;  // secondary button this frame
    bool middleHeld_ = false;     // middle button this frame
    Vec2 pendingMovement_{0.0f};  // fed since the last latch, design px
    Vec2 frameMovement_{0.0f};    // fed movement of this frame, design px
};

}  // namespace engine
