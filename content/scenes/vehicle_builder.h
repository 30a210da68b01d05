#pragma once
// Builds the vehicle templates from the vehicle data: the root (tag "Player", rigid body,
// vehicle controller, DriveAndDoor), the body and cabin colliders (tag "Player"), the
// wheels, the doors on their hinges, the seated and the exit driver, the mounted win
// camera, the lamps and the number-plate holders. The garage and the driving scene build
// the same list in the same order.

#include <vector>

#include "content/data/vehicle_data.h"
#include "content/scenes/layers.h"
#include "engine/core/object_template.h"
#include "engine/render/material.h"

namespace content {

enum class VehicleUse { Garage, GamePlay };

std::vector<engine::TemplateRef> MakeVehicleTemplates(const std::vector<VehicleData>& vehicles,
                                                      VehicleUse use);

// The shared materials vehicle `index` draws with in `engine`: its paint ("CarMat" +
// index in the garage, "GamePlayCarMat" + index in the driving scene) and its rims
// ("tyreMat" + index). Whoever asks first makes them, and they are made wearing the
// player's saved look for the vehicle (game::SavedLookOf: the fitted paint over the body
// texture, or the fitted decal, and the fitted rims; the vehicle's data colour and the
// first rims only where the engine has no progress store). So the driving car looks the
// same whether the garage or a level was loaded first, and the paint shop holds the same
// materials before any of these vehicles is built.
engine::MaterialRef VehiclePaintMaterial(engine::Engine& engine, const VehicleData& vehicle,
                                         int index, VehicleUse use);
engine::MaterialRef VehicleRimMaterial(engine::Engine& engine, int index);

}  // namespace content
