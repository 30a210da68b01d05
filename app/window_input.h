#pragma once
// What the player's hands do in the window, fed to the game: keys (by their lower-case
// names), the mouse and fingers in design pixels, the wheel, clicks (first to a
// full-screen ad on show, else to the UI under the pointer), typing into the input field
// the player clicked, and the game controllers.
//
// Shortcuts press the buttons on screen as a click at their centre would (so a panel or
// an ad drawn over a button takes the press instead, as it takes the mouse's):
//   Escape, P, a controller's Start   the shown pause button ("OnPause"), or, with the
//                                     pause panel up, its resume button ("OnResume")
//   a controller's Y / X / B           the gear buttons D / N / R ("ChangeGear0/1/2")
//   C, a controller's right shoulder   the view button ("NextView": chase, top, driver)
// A controller also drives (window_pads.h: left stick steers, right trigger is the gas,
// left trigger the brake) and moves a focus between the shown buttons with its d-pad
// (and, where no car is driven, its left stick); A clicks the focused one
// (window_focus.h).

#include <SDL.h>

#include <optional>
#include <string_view>

#include "app/window_focus.h"
#include "app/window_pads.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/ui/pixel_rect.h"

namespace engine {
class Button;
class Engine;
class InputField;
class WindowFit;
}  // namespace engine

namespace app {

class WindowInput {
  public:
    // Real seconds after a click closes a full-screen ad during which the pointer's clicks
    // (mouse, finger, the controller's A) do not reach the game's UI.
    static constexpr double kAfterAdGuardSeconds = 0.35;

    // `toDesign` maps SDL window coordinates (points) to design pixels.
    void Handle(const SDL_Event& event, engine::Engine& engine, engine::Vec2 windowPoints,
                const engine::WindowFit& fit);
    // Lets go of everything (focus lost): no key stays held.
    void ReleaseAll(engine::Engine& engine);

    // Presses the shown button named `name` as a click at its centre would; false when no
    // such button is shown and clickable.
    static bool PressShown(engine::Engine& engine, std::string_view name);
    // Escape / P / Start: pause, or resume when paused. False when neither is on screen.
    static bool TogglePause(engine::Engine& engine);

    // The focused button's rect while the focus is shown, design px (the window draws a
    // ring round it).
    std::optional<engine::PixelRect> focusRect(engine::Engine& engine) {
        return focus_.rect(engine);
    }
    // The focused button while the focus is shown (null on an ad's control or when hidden).
    engine::Button* focusedButton(engine::Engine& engine) {
        return focus_.rect(engine) ? focus_.button() : nullptr;
    }
    const GamePads& pads() const { return pads_; }

  private:
    engine::Vec2 ToDesign(engine::Vec2 point, engine::Vec2 windowPoints,
                          const engine::WindowFit& fit) const;
    void Click(engine::Engine& engine, engine::Vec2 design);
    // A click at `design` (design px): to a full-screen ad on show, else to the UI.
    static void ClickThrough(engine::Engine& engine, engine::Vec2 design);
    void Focus(engine::InputField* field);
    void PadButton(engine::Engine& engine, const SDL_ControllerButtonEvent& event);
    void PadAxis(engine::Engine& engine, const SDL_ControllerAxisEvent& event);
    void FeedPadDrive(engine::Engine& engine) const;

    engine::Ref<engine::InputField> focused_;
    GamePads pads_;             // the controllers plugged in
    MenuFocus focus_;           // the controller's focus among the shown buttons
    bool stickStepX_ = false;   // the stick is out sideways past the step threshold
    bool stickStepY_ = false;   // the stick is out up or down past the step threshold
    double guardUntil_ = -1.0;  // real clock (s) until which clicks skip the game's UI
};

}  // namespace app
