#pragma once
// The player's seat of one engine: which vehicle the player drives (the active player
// vehicle) and who drives it (a DriverInputSource, the game's driver component). A
// service of the engine, made on first use, so two engines in one process share nothing.
//
// The active player vehicle is the player-controlled vehicle most recently enabled or
// started; it clears when that vehicle is disabled or destroyed (VehicleController keeps
// it up to date). Each physics step the active player vehicle asks the seat's driver for
// its inputs; other vehicles get only what code sets on them (SetDriverInputs).

#include "engine/core/life_token.h"

namespace engine {

class DriverInputSource;
class Engine;
class VehicleController;

class PlayerSeat {
  public:
    // The seat of `e`, made on first use.
    static PlayerSeat& Of(Engine& e);
    // The seat of `e`, or null before anything used it.
    static PlayerSeat* Find(const Engine& e);

    // The active player vehicle, or null.
    VehicleController* vehicle() const;

    // Who drives the active player vehicle; null: nobody (only code-set inputs). The
    // driver stays set until changed: clear it before it goes away.
    void SetDriver(DriverInputSource* driver) { driver_ = driver; }
    DriverInputSource* driver() const { return driver_; }

  private:
    friend class VehicleController;

    Ref<VehicleController> active_;        // see vehicle(); kept by VehicleController
    DriverInputSource* driver_ = nullptr;  // see driver()
};

}  // namespace engine
