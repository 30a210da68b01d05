#pragma once
// The windowed game's `event` console command, for tests of the window as played: it puts
// real SDL events on SDL's queue (SDL_PushEvent), which the window's next frame reads
// exactly as it reads a player's, and it plugs in a virtual game controller whose sticks
// and buttons SDL itself turns into controller events.
//
//   event key NAME down|up            a key by SDL's key name ("Escape", "P", "Up", "F11")
//   event mouse move|down|up X Y      the mouse at window point (X, Y), left button
//   event mouse wheel NOTCHES         the wheel turned (+ away from the player)
//   event finger down|move|up ID X Y  finger ID at (X, Y), each 0..1 of the window
//   event text TEXT                   TEXT typed (into the input field in focus)
//   event pad attach                  plugs in a virtual controller (one at a time)
//   event pad axis AXIS VALUE         its axis (SDL's names: leftx, lefty, lefttrigger,
//                                     righttrigger) at raw VALUE, −32768..32767
//   event pad button BUTTON down|up   its button (a, b, x, y, start, dpup, dpdown, ...)
//   event pad detach                  unplugs it
//   event pad                         answers `attached`, `rumbles` (vibrations that
//                                     reached it), `opened` (controllers the window has
//                                     open) and `focus` (the name of the button the
//                                     controller's focus is on, null while none shows)
//   event window                      answers `size` and `position` of the window (points)
//                                     and `drawable` (px)
// The events take effect in the next frame (`frames 1`).

#include <SDL.h>

namespace engine {
class Engine;
}

namespace app {

class Console;
class WindowInput;

void AddEventCommand(Console& console, SDL_Window* window, WindowInput& input,
                     engine::Engine& engine);

}  // namespace app
