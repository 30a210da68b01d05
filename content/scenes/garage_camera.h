#pragma once
// The garage's showroom camera and the pillars round the shown vehicle.

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace content {

// Makes `camera` (the posed "ShowroomCamera") the showroom's orbiting MyCamera: it orbits
// the shown vehicle, turns while the player drags anywhere on the view (a trigger in
// front of the lens takes the presses), zooms with the wheel, drifts when left alone and
// glides to a vehicle (layer 8, tag "Player") the player taps.
void MakeShowroomCamera(engine::GameObject& camera);

// Points the showroom camera at `vehicle`, the car just placed by a browse: the car it
// orbited is gone, and an orbit without its target keeps its last point and only turns
// (towards a wall). The camera glides on to orbit the new car.
void AimShowroomCamera(engine::GameObject& camera, engine::GameObject& vehicle);

// Pillars "Pillar0" … tagged "obstacle", standing inside the orbit round the vehicle spot
// so that one turn of the view passes behind each; the camera fades the one in its way.
void BuildShowroomPillars(engine::Scene& s);

}  // namespace content
