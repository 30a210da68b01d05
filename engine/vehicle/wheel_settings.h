#pragma once
// One wheel of a vehicle (VehicleController::wheels), as content sets it up per vehicle
// type. The wheel is a ray cast straight down from its suspension mount; it has no
// collider of its own.

#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {

struct WheelSettings {
    // Hub centre in the vehicle root's local axes, metres, with the suspension at its rest
    // length (the wheel hanging, unloaded). Standing, the body settles lower by about
    // g / (number of wheels × suspensionStiffness). Default (0, 0, 0).
    Vec3 position{0.0f};
    // Tyre radius, metres. Default 0.33.
    float radius = 0.33f;
    // Tyre width, metres (for drawing; the ray-cast wheel has no width). Default 0.21.
    float width = 0.21f;
    // On the front axle. Default true.
    bool front = true;
    // Turns with the steering. Default true (set it on the front wheels).
    bool steered = true;
    // Gets drive force: front wheels only for front-wheel drive, rear only for rear-wheel
    // drive, all for four-wheel drive. Default true.
    bool driven = true;
    // The handbrake acts on it (the rear wheels). Default false.
    bool handbrake = false;
    // Suspension length at rest, from the mount down to the hub, metres. Default 0.2.
    float suspensionRestLength = 0.2f;
    // How far the suspension may compress or extend from its rest length, metres.
    // Default 0.15.
    float suspensionTravel = 0.15f;
    // Spring rate per kilogram of vehicle mass, N/m per kg (1/s²): the spring pushes with
    // stiffness × compression × vehicle mass. Default 30.
    float suspensionStiffness = 30.0f;
    // Damping while extending, N·s/m per kg of vehicle mass (1/s). About √stiffness is
    // critical. Default 4.
    float suspensionDamping = 4.0f;
    // Damping while compressing, N·s/m per kg of vehicle mass (1/s). Default 2.8.
    float suspensionCompression = 2.8f;
    // Grip: the largest tyre force as a multiple of the load on the wheel. Default 1.5.
    float frictionSlip = 1.5f;
    // Share of the side forces' rolling torque that reaches the body, 0..1 (low values keep
    // the body flat in turns). Default 0.1.
    float rollInfluence = 0.1f;
    // The wheel as drawn: an object whose pose the controller sets every frame (hub
    // position, steering about the vehicle's Y, rolling about its X, on top of the
    // rotation it had relative to the vehicle when the controller first saw it). Null:
    // nothing is drawn. Default null.
    Ref<GameObject> visual;
};

}  // namespace engine
