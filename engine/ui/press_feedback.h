#pragma once
// Lets a screen answer a press that no button takes: a locked level, a control that cannot
// be used yet. On a UI object, it hears of every press that lands on the object or on one
// of its children while no button takes the click there (the button under the press is
// disabled or not interactable, or there is none), so the scene can show why nothing
// happened. It never makes the press count: the click still does nothing.
//
// Told by UiHitTest::ClickAt (the player's pointer) and by whoever presses a button
// directly and is refused (the automation console). Listeners run on the main thread,
// inside the press, and may change anything but the pressed object's existence.

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;

class PressFeedback : public Component {
  public:
    UiEvent<>& onRefusedPress() { return onRefusedPress_; }

    // Tells the nearest enabled PressFeedback at `hit` or above it in the hierarchy, if
    // any; true when one was told.
    static bool Notify(GameObject* hit);

  private:
    UiEvent<> onRefusedPress_;
};

}  // namespace engine
