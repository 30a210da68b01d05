#pragma once
// The demonstration drive's pilot (game/level/demo_pilot.h) on the game's autopilot: the
// Autopilot component on the driving scene's controller object (the one the console's
// `autopilot` switches), switched on afresh for each demonstration.

#include <cstdint>

#include "game/level/demo_pilot.h"

namespace game {

class AutopilotDemo : public DemoPilot {
  public:
    // planInBackground: plan on a worker thread while the frames go on (the window),
    // else within the physics step (headless: the same drive every run). The seed of
    // every demonstration's plans: `seed`.
    explicit AutopilotDemo(bool planInBackground, uint32_t seed = 1)
        : planInBackground_(planInBackground), seed_(seed) {}

    void Start(engine::GameObject& host) override;
    void Stop(engine::GameObject& host) override;
    State state(const engine::GameObject& host) const override;

  private:
    bool planInBackground_;
    uint32_t seed_;
};

}  // namespace game
