/*
 * Turns the active player vehicle's low beams back on in any frame that finds them off.
 */
#include "game/level/headlights_on.h"

#include "engine/vehicle/vehicle_controller.h"

namespace game {

void HeadlightsOn::OnUpdate() {
    engine::VehicleController* car = engine::VehicleController::ActivePlayer(engine());
    if (car && !car->lowBeamHeadLights())
        car->SetLowBeamHeadLights(true);
}

}  // namespace game
