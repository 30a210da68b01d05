#pragma once
// A focus that moves between the buttons on screen, for a player with a game controller
// (or no mouse): the d-pad (or the stick in the menus) steps it to the nearest shown
// button in that direction, and the controller's A button clicks where it is, through
// the same click path as the mouse (WindowInput). While a full-screen ad is on show the
// focus moves between the ad's controls (its close X, its skip control once offered).
//
// Targets: every button that is active, enabled and interactable and that a click at the
// centre of its rect would reach (nothing drawn over it takes the click first). The list is
// made afresh at each step, so panels coming and going never leave the focus on a button
// that is gone; a focus whose button went away moves to the target nearest to where it
// was.
//
// The focus is shown (a ring the window draws round rect()) from the first step until the
// mouse is used again.

#include <optional>
#include <vector>

#include "engine/core/life_token.h"
#include "engine/ui/pixel_rect.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace app {

enum class FocusStep { Up, Down, Left, Right };

class MenuFocus {
  public:
    struct Target {
        engine::PixelRect rect;            // design px
        engine::Button* button = nullptr;  // null for an ad's control
    };
    // What can take the focus now (see the top), in creation order.
    static std::vector<Target> Targets(engine::Engine& engine);

    // Moves the focus one step (or onto the first target when there was none) and shows it.
    void Step(engine::Engine& engine, FocusStep step);
    // Where A clicks: the centre of the focused target, design px; nothing when the focus
    // is hidden or no target is left.
    std::optional<engine::Vec2> ClickPoint(engine::Engine& engine);
    // The focused target's rect while the focus is shown, design px.
    std::optional<engine::PixelRect> rect(engine::Engine& engine);
    bool shown() const { return shown_; }
    // The focused button (null on an ad's control or before the first step).
    engine::Button* button() const { return onAd_ ? nullptr : button_.get(); }
    void Hide() { shown_ = false; }

  private:
    std::optional<Target> Current(engine::Engine& engine, const std::vector<Target>& targets);

    engine::Ref<engine::Button> button_;  // the focused button, or null
    engine::PixelRect adRect_{};          // the focused rect as last seen (the ad control's
                                          // when button_ is null)
    bool onAd_ = false;
    bool shown_ = false;
};

}  // namespace app
