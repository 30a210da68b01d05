#pragma once
// The garage's customization shop: the catalogue (CarCustom), the shop (CarCustomManager)
// with its materials and item templates, the family tabs, the item grid and the number
// plate entry. Built into the garage scene.

#include "engine/core/scene.h"

namespace content {
void BuildCustomization(engine::Scene& scene, int vehicleCount);
}  // namespace content
