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

namespace engine {
class Engine;
}

namespace content {

enum class VehicleUse { Garage, GamePlay };

std::vector<engine::TemplateRef> MakeVehicleTemplates(const std::vector<VehicleData>& vehicles,
                                                      VehicleUse use);

// The meshes a vehicle draws (body, glass, doors, tyres, the eight rims, lamps, plates)
// and the shapes of the hulls it is hit by depend only on its data: each engine makes them
// once, on the first build of that vehicle, or ahead through this call. Does the next
// step of making `vehicle`'s (the meshes, then the hulls' shapes) unless all are made;
// answers whether it did one (the splash prebuilds a step a frame).
bool PrepareVehicleLook(engine::Engine& engine, const VehicleData& vehicle);

// `vehicle` as it is drawn, standing, and nothing more (no physics, controller, driver or
// doors that open) under `root`, in its own paint with the second rim, its headlamps lit
// and "SPOT 0N" on its plates: the splash's car.
void BuildShowVehicle(engine::GameObject& root, const VehicleData& vehicle);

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
