/*
 * Turns SDL events, one at a time through Handle, into calls on the engine's input, axes and UI.
 * Mouse and finger positions become design pixels first, then the pointer or touch state is
 * updated, and only then does Click pass the press to an ad or the UI. A focused input field takes
 * key presses before the shortcuts and driving keys see them. Controller events split between
 * pads_, which holds the driving values, and focus_, whose clicks come back through the same
 * Click. Shortcuts instead go through PressShown, which neither waits for the guard after an ad
 * nor changes the field being typed in.
 */
#include "app/window_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/ads/full_screen_ads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/axes.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/window_fit.h"
#include "engine/vehicle/vehicle_controller.h"

namespace app {
namespace {

// Lower case is the form the engine's input is fed: SDL's "Up" becomes "up". The lambda takes an
// unsigned char because tolower is undefined for negative values, which bytes of a non-ASCII key
// name can be.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// The input field on the hit object or one of its parents.
engine::InputField* FieldAt(engine::GameObject* obj) {
    // The nearest field upwards wins, so a click on a child of a field still counts as one on the
    // field. A null object gives null.
    for (engine::GameObject* o = obj; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (auto* f = o->GetComponent<engine::InputField>())
            return f;
    return nullptr;
}

}  // namespace

engine::Vec2 WindowInput::ToDesign(engine::Vec2 point, engine::Vec2 windowPoints,
                                   const engine::WindowFit& fit) const {
    // SDL reports points; the fit works in drawable pixels (they differ on high-DPI).
    const engine::Vec2 drawable = fit.windowSize();
    // With a window 800 points wide and a drawable of 1600 px the scale is 2, so x = 100 becomes
    // 200 before the fit maps it. A window size of zero falls back to 1 rather than dividing by
    // it.
    const engine::Vec2 scale(windowPoints.x > 0 ? drawable.x / windowPoints.x : 1.0f,
                             windowPoints.y > 0 ? drawable.y / windowPoints.y : 1.0f);
    return fit.ToDesign(point * scale);
}

void WindowInput::Focus(engine::InputField* field) {
    // Another click in the same field must not end its edit.
    if (focused_.get() == field)
        return;
    // The old field ends its edit while it is still the focused one; passing null just ends the
    // typing.
    if (engine::InputField* old = focused_.get())
        old->EndEdit();
    focused_ = field;
    if (field) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Unlike Click, this has no guard and leaves the field focus alone, which suits presses that come
// from a shortcut.
void WindowInput::ClickThrough(engine::Engine& e, engine::Vec2 design) {
    if (auto* screen = e.Find<engine::FullScreenAds>(); screen && screen->IsShowing()) {
        screen->ClickAt(design);  // a full-screen ad takes every tap
        return;
    }
    engine::UiHitTest::ClickAt(e.world(), design);
}

void WindowInput::Click(engine::Engine& e, engine::Vec2 design) {
    // Unscaled time, so that the guard does not depend on the game's time scale.
    const double now = e.time().unscaledTime();
    if (auto* screen = e.Find<engine::FullScreenAds>(); screen && screen->IsShowing()) {
        screen->ClickAt(design);  // a full-screen ad takes every tap
        // The close X sits over the game's top-right buttons: the second tap of a double
        // tap that closed the ad would pause the game (and bring the next ad).
        if (!screen->IsShowing())
            guardUntil_ = now + kAfterAdGuardSeconds;
        return;
    }
    // An ad closed at 10.0 s sets the guard to 10.35: a tap at 10.2 is dropped here, one at 10.4
    // goes through.
    if (now < guardUntil_)
        return;
    // Done before the click, so the old field has ended its edit by the time a button reacts. A
    // click outside the fields passes null and stops the typing.
    Focus(FieldAt(engine::UiHitTest::Raycast(e.world(), design).target));
    engine::UiHitTest::ClickAt(e.world(), design);
}

bool WindowInput::PressShown(engine::Engine& e, std::string_view name) {
    // Objects may share a name, so the search goes on past those that cannot be clicked.
    for (engine::GameObject* o : e.world().FindAll(name, false)) {
        auto* button = o->GetComponent<engine::Button>();
        auto* rect = o->GetComponent<engine::UiRect>();
        if (!button || !rect || !o->activeInHierarchy() || !button->CanClick())
            continue;
        const engine::Vec2 centre = rect->ScreenRect().center();
        if (engine::UiHitTest::Raycast(e.world(), centre).button != button)
            continue;  // covered by a panel: the press lands there, as a click would
        // An ad on show receives this press instead of the button, and the result is true then as
        // well.
        ClickThrough(e, centre);
        return true;
    }
    return false;
}

bool WindowInput::TogglePause(engine::Engine& e) {
    // The second press is tried only if the first found no button; otherwise one key could pause
    // and resume at once.
    return PressShown(e, "OnPause") || PressShown(e, "OnResume");
}

// Sends the current values of all three controls, so it has to be called after each change in
// pads_.
void WindowInput::FeedPadDrive(engine::Engine& e) const {
    if (auto* input = e.Find<engine::Input>())
        input->SetPadDrive(pads_.throttle(), pads_.brake(), pads_.steer());
}

void WindowInput::PadAxis(engine::Engine& e, const SDL_ControllerAxisEvent& ev) {
    // False ends the event here: neither the driving values nor the focus is touched.
    if (!pads_.Axis(ev))
        return;
    FeedPadDrive(e);
    // Where no car is driven (the garage, the splash) the stick steps the focus too.
    if (engine::VehicleController::ActivePlayer(e))
        return;
    // Read from pads_ because the event carries just one axis, while both directions are judged
    // below.
    const float x = pads_.steer(), y = pads_.stickY();
    const float t = engine::Gamepad::kMenuStepThreshold;
    if (!stickStepX_ && std::fabs(x) > t)
        focus_.Step(e, x > 0 ? FocusStep::Right : FocusStep::Left);
    if (!stickStepY_ && std::fabs(y) > t)
        focus_.Step(e, y > 0 ? FocusStep::Down : FocusStep::Up);
    // Back towards the centre re-arms a step (a little inside the threshold, so a stick
    // held at the threshold does not chatter).
    stickStepX_ = std::fabs(x) > 0.5f * t;
    stickStepY_ = std::fabs(y) > 0.5f * t;
}

// Handle passes on presses but not releases, so each press acts once.
void WindowInput::PadButton(engine::Engine& e, const SDL_ControllerButtonEvent& ev) {
    switch (ev.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            focus_.Step(e, FocusStep::Up);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            focus_.Step(e, FocusStep::Down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            focus_.Step(e, FocusStep::Left);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            focus_.Step(e, FocusStep::Right);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            // Empty while the focus is hidden, so A does nothing until a first step has shown it.
            // Going through Click keeps the guard after an ad in force for the controller too.
            if (std::optional<engine::Vec2> at = focus_.ClickPoint(e))
                Click(e, *at);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            TogglePause(e);
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            PressShown(e, "ChangeGear0");  // D
            break;
        case SDL_CONTROLLER_BUTTON_X:
            PressShown(e, "ChangeGear1");  // N
            break;
        case SDL_CONTROLLER_BUTTON_B:
            PressShown(e, "ChangeGear2");  // R
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            PressShown(e, "NextView");  // the next driving view
            break;
        default:
            break;
    }
}

void WindowInput::Handle(const SDL_Event& ev, engine::Engine& e, engine::Vec2 windowPoints,
                         const engine::WindowFit& fit) {
    auto* input = e.Find<engine::Input>();
    auto* axes = e.Find<engine::Axes>();
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Without this a held Escape would keep switching between pause and resume.
            if (ev.key.repeat)
                break;
            const bool down = ev.type == SDL_KEYDOWN;
            // Only presses stop here. Releases go on to Input, so a key held since before the
            // field was clicked does not stay down; Input can therefore also get a release for a
            // key whose press went to the field.
            if (engine::InputField* field = focused_.get(); field && down) {
                if (ev.key.keysym.sym == SDLK_BACKSPACE)
                    field->Backspace();
                // Escape here only leaves the field; it takes another press to pause.
                if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_ESCAPE)
                    Focus(nullptr);
                break;  // typing does not drive the car
            }
            if (down && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_p))
                TogglePause(e);
            if (down && ev.key.keysym.sym == SDLK_c)
                PressShown(e, "NextView");  // the next driving view
            // A shortcut does not use up its key: the press still goes to Input if the name is one
            // it knows.
            const std::string name = KeyName(ev.key.keysym.sym);
            if (!input || !engine::Input::IsKeyName(name))
                break;
            if (down) {
                input->Press(name);
            } else {
                input->Release(name);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Text that arrives with no field in focus is dropped.
            if (engine::InputField* field = focused_.get())
                field->Type(ev.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pads_.Handle(ev))
                FeedPadDrive(e);  // a controller that went lets go of what it held
            break;
        case SDL_CONTROLLERAXISMOTION:
            PadAxis(e, ev.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            PadButton(e, ev.cbutton);
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; those must not count as the mouse being
            // used.
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                focus_.Hide();  // the mouse is back
            if (input && ev.motion.which != SDL_TOUCH_MOUSEID)
                input->SetPointerPosition(
                    ToDesign({float(ev.motion.x), float(ev.motion.y)}, windowPoints, fit));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Handling SDL's mouse copy of a touch as well would click twice for one tap.
            if (ev.button.which == SDL_TOUCH_MOUSEID)
                break;  // fingers come as finger events
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            focus_.Hide();
            const engine::Vec2 design =
                ToDesign({float(ev.button.x), float(ev.button.y)}, windowPoints, fit);
            if (ev.button.button == SDL_BUTTON_LEFT) {
                if (input) {
                    // Position before button, so that the press is never seen at the pointer's
                    // previous place.
                    input->SetPointerPosition(design);
                    input->SetPointerButton(down);
                }
                // The UI is clicked on the press; the release only updates the pointer's state.
                if (down)
                    Click(e, design);
            } else if (axes && ev.button.button == SDL_BUTTON_MIDDLE) {
                axes->SetMouseButton(engine::MouseButton::Middle, down);
            } else if (axes && ev.button.button == SDL_BUTTON_RIGHT) {
                axes->SetMouseButton(engine::MouseButton::Secondary, down);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (input)
                input->AddScroll({float(ev.wheel.x), float(ev.wheel.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input)
                break;
            // Finger positions are fractions of the window, so the drawable size alone gives
            // pixels and ToDesign's point scale is not needed: 0.5 of 1600 px is 800.
            const engine::Vec2 design =
                fit.ToDesign(engine::Vec2(ev.tfinger.x, ev.tfinger.y) * fit.windowSize());
            // SDL's finger ids are 64-bit; the remainder fits an int and stays the same from down
            // to up, as 1234567 gives 34567 each time.
            const int id = int(ev.tfinger.fingerId % 100000);
            if (ev.type == SDL_FINGERDOWN) {
                input->TouchDown(id, design);
                Click(e, design);
            } else if (ev.type == SDL_FINGERMOTION) {
                input->TouchMove(id, design);
            } else {
                input->TouchUp(id, design);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus send no release here, so they would
            // stay held.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseAll(e);
            break;
        default:
            break;
    }
}

void WindowInput::ReleaseAll(engine::Engine& e) {
    if (auto* input = e.Find<engine::Input>()) {
        input->ReleaseAll();
        // The pointer's button is let go with a call of its own, next to the one for the rest of
        // Input.
        input->SetPointerButton(false);
    }
}

}  // namespace app
