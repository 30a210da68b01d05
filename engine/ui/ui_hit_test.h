#pragma once
// Which UI object is under a point of the design screen, and which button takes a click
// there. Run in step 1 of the frame, after input mapped the pointer into design px
// (window_fit.h).
//
// The hit object is the topmost (last in draw order, see ui_draw_order.h) object whose
// UiRect's ScreenRect contains the point and that has an enabled graphic (Image or Text)
// with raycastTarget set. The click goes to the nearest enabled Button on the hit object
// or above it in the hierarchy. When the hit object has none (a panel, a background) the
// click is blocked: nothing beneath the panel is clicked.

#include "engine/core/math.h"

namespace engine {

class Button;
class GameObject;
class World;

struct UiHit {
    GameObject* target = nullptr;  // the topmost raycast target under the point, or null
    Button* button = nullptr;      // the button that takes the click, or null
};

class UiHitTest {
  public:
    static UiHit Raycast(const World& world, Vec2 designPoint);
    // Clicks the button under the point, if any. True when a button was there and its
    // click counted (Button::Click returned true). Listeners may destroy anything.
    static bool ClickAt(World& world, Vec2 designPoint);
};

}  // namespace engine
