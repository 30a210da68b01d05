/*
 * Lets a console line stand in for the player's hands: it builds SDL key, mouse, finger and text
 * events and pushes them onto the queue that real input comes through. Success therefore means
 * queued, not yet handled. Controllers go another way: a virtual SDL joystick is attached, and its
 * axes and buttons are then set directly, with file-wide state holding its handle and the count of
 * rumbles asked of it. `event pad` and `event window`, given no more words, just report.
 */
#include "app/window_events.h"

#include <atomic>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "app/console.h"
#include "app/window_input.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace app {
namespace {

// Vibrations that reached the virtual controller (SDL calls this when a rumble is asked).
std::atomic<int> gRumbles{0};

// Both strengths at 0 is how a rumble is stopped, so that call is not counted. The 0 returned
// tells SDL the rumble worked.
int SDLCALL CountRumble(void* /*userdata*/, Uint16 low, Uint16 high) {
    if (low != 0 || high != 0)
        ++gRumbles;
    return 0;
}

// The virtual controller: plugged in by `event pad attach`, kept open as a joystick so its
// axes and buttons can be set.
struct VirtualPad {
    // SDL's instance id, which stays the same while device indices shift; -1 when nothing is
    // attached.
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
};
// One controller at a time: a non-null `joystick` is what the commands below take as attached.
VirtualPad gPad;

// The whole text must be a number, so "12x" and an empty text are refused. from_chars also reads
// "nan", which `v != v` catches, since NaN would slip past range checks written with < and >.
std::optional<float> Number(std::string_view text) {
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v != v)
        return std::nullopt;
    return v;
}

// SDL copies the event into its queue, so the caller's local one may go. Only a negative result is
// an error: 0 means an event filter dropped it, and that is answered as success.
std::optional<std::string> Push(SDL_Event& ev) {
    if (SDL_PushEvent(&ev) < 0)
        return std::string("the event was not queued: ") + SDL_GetError();
    return std::nullopt;
}

// words[0] is "pad" itself, so the action is words[1] and its arguments start at words[2].
std::optional<std::string> PadCommand(const Console::Args& a, Console::Json& out,
                                      WindowInput& input, engine::Engine& e) {
    const std::string_view what = a.words.size() > 1 ? a.words[1] : std::string_view();
    // Comes before the test for an attached controller, so the report works without one.
    if (what.empty()) {
        out["attached"] = gPad.joystick != nullptr;
        out["rumbles"] = gRumbles.load();
        out["opened"] = input.pads().openCount();
        if (engine::Button* focused = input.focusedButton(e))
            out["focus"] = focused->gameObject().name();
        else
            out["focus"] = nullptr;
        return std::nullopt;
    }
    if (what == "attach") {
        if (gPad.joystick)
            return "a virtual controller is attached already";
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With every axis and button of SDL's controller enums present, the enum values found from
        // names below serve directly as the joystick's axis and button numbers.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Spot On test controller";
        desc.Rumble = CountRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0)
            return std::string("cannot attach a virtual controller: ") + SDL_GetError();
        gPad.joystick = SDL_JoystickOpen(index);
        if (!gPad.joystick) {
            // Without this the device would stay plugged in with no handle to it, and the next
            // attach would add a second one.
            SDL_JoystickDetachVirtual(index);
            return std::string("cannot open the virtual controller: ") + SDL_GetError();
        }
        // Noted now because `index` holds only until devices come or go; detach finds the device
        // again by this id.
        gPad.id = SDL_JoystickInstanceID(gPad.joystick);
        // Counts afresh for each controller; after a detach the last count can still be read.
        gRumbles = 0;
        out["index"] = index;
        return std::nullopt;
    }
    // From here on the actions need the controller.
    if (!gPad.joystick)
        return "no virtual controller is attached (event pad attach)";
    if (what == "detach") {
        SDL_JoystickClose(gPad.joystick);
        gPad.joystick = nullptr;
        // The index may have changed since attach: plugged in at 1 behind a real controller at 0,
        // the virtual one moves to 0 once the real one is pulled out. The loop stops at the match,
        // as detaching renumbers the devices.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == gPad.id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        gPad.id = -1;
        return std::nullopt;
    }
    if (what == "axis" && a.words.size() == 4) {
        const SDL_GameControllerAxis axis =
            SDL_GameControllerGetAxisFromString(std::string(a.words[2]).c_str());
        const std::optional<float> value = Number(a.words[3]);
        if (axis == SDL_CONTROLLER_AXIS_INVALID)
            return "unknown axis";
        // The range of Sint16, so the cast below cannot overflow; a fraction is cut off, 100.9
        // giving 100.
        if (!value || *value < -32768.0f || *value > 32767.0f)
            return "the value is a number from -32768 to 32767";
        // Sets the joystick's state instead of queuing an event; SDL reports the change when it
        // next updates its joysticks.
        SDL_JoystickSetVirtualAxis(gPad.joystick, axis, Sint16(*value));
        return std::nullopt;
    }
    if (what == "button" && a.words.size() == 4 && (a.words[3] == "down" || a.words[3] == "up")) {
        const SDL_GameControllerButton button =
            SDL_GameControllerGetButtonFromString(std::string(a.words[2]).c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID)
            return "unknown button";
        SDL_JoystickSetVirtualButton(gPad.joystick, button, a.words[3] == "down" ? 1 : 0);
        return std::nullopt;
    }
    // Also reached by a known action with the wrong words, such as an axis without a value.
    return "usage: event pad [attach|detach|axis AXIS VALUE|button BUTTON down|up]";
}

}  // namespace

// The command keeps the window pointer and references to `input` and `e`, so these must outlive
// its use.
void AddEventCommand(Console& console, SDL_Window* window, WindowInput& input, engine::Engine& e) {
    console.AddCommand(
        "event",
        [window, &input, &e](const Console::Args& a,
                             Console::Json& out) -> std::optional<std::string> {
            const std::string_view kind = a.words.empty() ? std::string_view() : a.words[0];
            const Uint32 windowId = SDL_GetWindowID(window);
            if (kind == "key" && a.words.size() == 3 &&
                (a.words[2] == "down" || a.words[2] == "up")) {
                const SDL_Keycode key = SDL_GetKeyFromName(std::string(a.words[1]).c_str());
                if (key == SDLK_UNKNOWN)
                    return "unknown key";
                SDL_Event ev{};
                ev.type = a.words[2] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
                ev.key.windowID = windowId;
                ev.key.state = a.words[2] == "down" ? SDL_PRESSED : SDL_RELEASED;
                ev.key.keysym.sym = key;
                // Filled in beside the key code, so that code reading either one sees the same
                // key.
                ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                return Push(ev);
            }
            // Tested before the X Y forms, which have one word more.
            if (kind == "mouse" && a.words.size() == 3 && a.words[1] == "wheel") {
                const std::optional<float> notches = Number(a.words[2]);
                if (!notches)
                    return "usage: event mouse wheel NOTCHES";
                SDL_Event ev{};
                ev.type = SDL_MOUSEWHEEL;
                ev.wheel.windowID = windowId;
                // Whole notches: 1.7 gives 1, and 0.5 gives 0.
                ev.wheel.y = int(*notches);
                ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                return Push(ev);
            }
            if (kind == "mouse" && a.words.size() == 4) {
                // Window coordinates, cut to whole numbers when stored in the event.
                const std::optional<float> x = Number(a.words[2]), y = Number(a.words[3]);
                if (!x || !y)
                    return "usage: event mouse move|down|up X Y";
                SDL_Event ev{};
                if (a.words[1] == "move") {
                    ev.type = SDL_MOUSEMOTION;
                    ev.motion.windowID = windowId;
                    ev.motion.x = int(*x);
                    ev.motion.y = int(*y);
                } else if (a.words[1] == "down" || a.words[1] == "up") {
                    ev.type = a.words[1] == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                    ev.button.windowID = windowId;
                    ev.button.button = SDL_BUTTON_LEFT;
                    ev.button.state = a.words[1] == "down" ? SDL_PRESSED : SDL_RELEASED;
                    ev.button.clicks = 1;
                    ev.button.x = int(*x);
                    ev.button.y = int(*y);
                } else {
                    return "usage: event mouse move|down|up X Y";
                }
                return Push(ev);
            }
            if (kind == "finger" && a.words.size() == 5) {
                const std::optional<float> id = Number(a.words[2]);
                const std::optional<float> x = Number(a.words[3]), y = Number(a.words[4]);
                // SDL gives touches as fractions of the window, not pixels: on a window 800 wide,
                // X 0.25 is 200. The ID ties a down, its moves and its up into one touch.
                if (!id || !x || !y || *id < 0 || *x < 0 || *x > 1 || *y < 0 || *y > 1)
                    return "usage: event finger down|move|up ID X Y (X, Y 0..1)";
                SDL_Event ev{};
                if (a.words[1] == "down") {
                    ev.type = SDL_FINGERDOWN;
                } else if (a.words[1] == "move") {
                    ev.type = SDL_FINGERMOTION;
                } else if (a.words[1] == "up") {
                    ev.type = SDL_FINGERUP;
                } else {
                    return "usage: event finger down|move|up ID X Y (X, Y 0..1)";
                }
                ev.tfinger.fingerId = SDL_FingerID(*id);
                ev.tfinger.x = *x;
                ev.tfinger.y = *y;
                ev.tfinger.pressure = 1.0f;
                ev.tfinger.windowID = windowId;
                return Push(ev);
            }
            if (kind == "text" && a.words.size() >= 2) {
                // What a keyboard types into the focused input field (the rest of the line,
                // at most one event's worth of bytes).
                const std::string_view text = a.rest;
                SDL_Event ev{};
                // Refusing a text as long as the field keeps one byte for the ending zero.
                if (text.empty() || text.size() >= sizeof ev.text.text)
                    return "usage: event text TEXT (1 to 31 bytes)";
                ev.type = SDL_TEXTINPUT;
                ev.text.windowID = windowId;
                text.copy(ev.text.text, text.size());
                return Push(ev);
            }
            if (kind == "pad")
                return PadCommand(a, out, input, e);
            if (kind == "window" && a.words.size() == 1) {
                int w = 0, h = 0, x = 0, y = 0, dw = 0, dh = 0;
                SDL_GetWindowSize(window, &w, &h);
                SDL_GetWindowPosition(window, &x, &y);
                // In pixels, which on a high-density display can be more than the window size in
                // screen units.
                SDL_GL_GetDrawableSize(window, &dw, &dh);
                out["size"] = {w, h};
                out["position"] = {x, y};
                out["drawable"] = {dw, dh};
                return std::nullopt;
            }
            return "usage: event key|mouse|finger|text|pad|window ...";
        });
}

}  // namespace app
