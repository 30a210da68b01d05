/*
 * Keeps one entry per open controller, keyed by SDL instance id, holding its handle and latest raw
 * axis values. Device events add and remove entries, and axis events overwrite the stored values.
 * The getters convert and merge those values afresh on each call, so a reading lasts until the
 * next axis event or until its controller goes.
 */
#include "app/window_pads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/gamepad.h"

namespace app {

bool GamePads::Handle(const SDL_Event& ev) {
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        const int index = ev.cdevice.which;  // a device index here
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        // A negative id means the lookup failed. An id already held is skipped, since SDL counts
        // opens and each entry is closed just once.
        if (id < 0 || pads_.count(id))
            return false;
        SDL_GameController* pad = SDL_GameControllerOpen(index);
        if (!pad) {
            engine::Log::Warning(std::string("input: cannot open a game controller: ") +
                                 SDL_GetError());
            return false;
        }
        // The new entry starts with zero readings, so the pad adds nothing until its first axis
        // event.
        pads_[id].controller = pad;
        const char* name = SDL_GameControllerName(pad);
        engine::Log::Info(std::string("input: game controller connected: ") +
                          (name ? name : "(unnamed)"));
        return true;
    }
    if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
        const auto it = pads_.find(ev.cdevice.which);  // an instance id here
        if (it == pads_.end())
            return false;
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        engine::Log::Info("input: game controller disconnected");
        return true;
    }
    return false;
}

bool GamePads::Axis(const SDL_ControllerAxisEvent& ev) {
    const auto it = pads_.find(ev.which);
    if (it == pads_.end())
        return false;
    Pad& p = it->second;
    switch (ev.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            p.leftX = ev.value;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            p.leftY = ev.value;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            p.leftTrigger = ev.value;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            p.rightTrigger = ev.value;
            return true;
        default:
            return false;
    }
}

void GamePads::CloseAll() {
    // Shutting the subsystem down frees the controllers, so the stored handles must not be closed
    // after that; the destructor may run that late.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        for (auto& [id, pad] : pads_)
            SDL_GameControllerClose(pad.controller);
    pads_.clear();
}

float GamePads::throttle() const {
    float v = 0.0f;
    for (const auto& [id, p] : pads_)
        v = std::max(v, engine::Gamepad::Trigger(p.rightTrigger));
    return v;
}

float GamePads::brake() const {
    float v = 0.0f;
    for (const auto& [id, p] : pads_)
        v = std::max(v, engine::Gamepad::Trigger(p.leftTrigger));
    return v;
}

float GamePads::steer() const {
    float v = 0.0f;
    for (const auto& [id, p] : pads_) {
        const float s = engine::Gamepad::Stick(p.leftX);
        // Compares size but keeps the sign: -0.8 and 0.5 give -0.8. On a tie such as 0.6 and -0.6,
        // the lower instance id wins.
        if (std::fabs(s) > std::fabs(v))
            v = s;
    }
    return v;
}

float GamePads::stickY() const {
    float v = 0.0f;
    for (const auto& [id, p] : pads_) {
        const float s = engine::Gamepad::Stick(p.leftY);
        if (std::fabs(s) > std::fabs(v))
            v = s;
    }
    return v;
}

}  // namespace app
