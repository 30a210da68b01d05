#pragma once
// The garage's customization shop: the catalogue (CarCustom), the shop (CarCustomManager)
// with its materials and item templates, the family tabs, the item grid and the number
// plate entry. Built into the garage scene.

#include "engine/core/scene.h"
#include "game/customization/car_custom.h"

namespace content {
void BuildCustomization(engine::Scene& scene, int vehicleCount);

// The catalogue's lists for vehicles 0 .. vehicleCount - 1, from the look's art (the body
// textures are the engine's own): what the garage's catalogue holds, and what a vehicle's
// materials are first dressed from (vehicle_builder.h).
game::CarCustomLists CustomizationCatalogue(engine::Engine& engine, int vehicleCount);
}  // namespace content
