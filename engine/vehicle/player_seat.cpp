/*
 * Looks up or creates the engine's seat service and filters the vehicle it holds.
 */
#include "engine/vehicle/player_seat.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

PlayerSeat& PlayerSeat::Of(Engine& e) {
    if (PlayerSeat* seat = e.Find<PlayerSeat>())
        return *seat;
    return e.Provide(std::make_unique<PlayerSeat>());
}

PlayerSeat* PlayerSeat::Find(const Engine& e) {
    return e.Find<PlayerSeat>();
}

VehicleController* PlayerSeat::vehicle() const {
    VehicleController* v = active_.get();
    // Checked on each call, because playerControlled can be cleared while the vehicle is still the
    // active one.
    return (v && v->playerControlled) ? v : nullptr;
}

}  // namespace engine
