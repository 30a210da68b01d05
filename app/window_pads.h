#pragma once
// The game controllers plugged into the machine: opened as they come
// (SDL_CONTROLLERDEVICEADDED, also sent for those present at start) and closed as they
// go (SDL_CONTROLLERDEVICEREMOVED), so the device backend's vibration reaches every one
// of them. Their driving axes are merged: the strongest trigger of any controller, the
// left stick pushed furthest (with its dead zone, engine/input/gamepad.h).

#include <SDL.h>

#include <map>

namespace app {

class GamePads {
  public:
    GamePads() = default;
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;
    ~GamePads() { CloseAll(); }

    // Opens or closes a controller for a device event; true when the set changed.
    bool Handle(const SDL_Event& event);
    // Records an axis event (SDL_CONTROLLERAXISMOTION) of an open controller; true when it
    // was one of the driving axes.
    bool Axis(const SDL_ControllerAxisEvent& event);
    void CloseAll();

    int openCount() const { return int(pads_.size()); }
    // The merged driving axes (see the top): gas and brake 0..1, steer −1..1.
    float throttle() const;
    float brake() const;
    float steer() const;
    // The merged left stick's vertical reading, −1 (up) .. 1 (down), with the dead zone:
    // the menus step the focus with it.
    float stickY() const;

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        int leftX = 0, leftY = 0;               // raw stick readings
        int leftTrigger = 0, rightTrigger = 0;  // raw trigger readings
    };
    std::map<SDL_JoystickID, Pad> pads_;  // by instance id
};

}  // namespace app
