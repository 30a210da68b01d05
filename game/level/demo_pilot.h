#pragma once
// Who drives a demonstration of a level ("Show me", game/level/show_me.h): a service of
// the engine that the program provides where the autopilot is built (the browser build
// has none, and then the game offers no demonstration). It drives the active player
// vehicle of the driving scene with the car's own pedals, steering and gear commands,
// from a component it keeps on `host` (the driving scene's controller object).

namespace engine {
class GameObject;
}

namespace game {

class DemoPilot {
  public:
    enum class State {
        Off,      // not driving (never started, stopped, or switched off from elsewhere)
        Driving,  // on its way to the finish
        Done,     // it stopped driving: the car is held by the finish or its engine died
        GaveUp,   // it found no way to the finish
    };

    virtual ~DemoPilot() = default;
    // Starts driving afresh (a drive already under way starts over).
    virtual void Start(engine::GameObject& host) = 0;
    // Lets go of the pedals and the steering and stops driving.
    virtual void Stop(engine::GameObject& host) = 0;
    virtual State state(const engine::GameObject& host) const = 0;
};

}  // namespace game
