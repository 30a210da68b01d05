#pragma once
// A clickable button. The click comes from a hit test (ui_hit_test.h: the pointer on the
// button's Image or on a graphic below it in the hierarchy) or directly from code and the
// automation console through Click().
//
// Listeners: see ui_event.h. Scene set-up code binds wired listeners with
// AddWiredListener; game components add run-time listeners with AddListener and clear
// them with RemoveAllListeners (wired ones stay).
//
// When a click counts: the button's object is active in the hierarchy and not being
// destroyed, the component is enabled (Component::enabled()), and the button is
// interactable. Otherwise Click() runs nothing and returns false; a hit on such a button
// is still taken by it (nothing beneath it is clicked).

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Component {
  public:
    using Listener = UiEvent<>::Listener;

    void AddWiredListener(Listener listener) { onClick_.AddWiredListener(std::move(listener)); }
    void AddListener(Listener listener) { onClick_.AddListener(std::move(listener)); }
    void RemoveAllListeners() { onClick_.RemoveAllListeners(); }
    std::size_t WiredListenerCount() const { return onClick_.WiredListenerCount(); }
    std::size_t RuntimeListenerCount() const { return onClick_.RuntimeListenerCount(); }
    UiEvent<>& onClick() { return onClick_; }

    // Default true. A non-interactable button is drawn with disabledColor and refuses
    // clicks.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    // Whether a click would count now (see the top of this file).
    bool CanClick() const;
    // Runs the wired listeners, then the run-time ones (see ui_event.h), and returns true;
    // or runs nothing and returns false when the click does not count. The button may be
    // destroyed, even freed by a scene load, by its own listeners.
    bool Click();

    // Tint a drawer multiplies the button's Image colour by. Default opaque white.
    Color normalColor = Color::White();
    // Tint while the click would not count. Default grey at 50 % alpha (0.78, 0.78, 0.78, 0.5).
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // normalColor or disabledColor, by CanClick().
    Color TintColor() const { return CanClick() ? normalColor : disabledColor; }

  private:
    UiEvent<> onClick_;
    bool interactable_ = true;
};

}  // namespace engine
