#pragma once
// The vehicles as data (content/data/vehicles.json), in vehicle-index order: the garage's
// showroom and the driving scene build the very same list from it.
//
// Per vehicle: name, price (coins), unlockAt (level index whose opening unlocks it; -1:
// never by progress), body size and wheel layout (metres), mass (kg), engine and brake
// forces (N), steering lock (degrees), top speed (km/h), drive ("front", "rear", "all"),
// body colour, body style ("hatchback", "sedan", "suv", "pickup", "van", "sports": the
// shape its body is made in; default "sedan"), and a one-line blurb for the garage.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace content {

enum class DriveLayout { Front, Rear, All };
enum class BodyStyle { Hatchback, Sedan, Suv, Pickup, Van, Sports };

struct VehicleData {
    std::string name;
    std::string blurb;
    int price = 0;                              // coins
    int unlockAt = -1;                          // level index; -1: only by purchase
    engine::Vec3 bodySize{1.75f, 1.45f, 4.0f};  // width, height (roof), length; metres
    float wheelbase = 2.5f;                     // metres between axles
    float track = 1.5f;                         // metres between left and right wheel centres
    float wheelRadius = 0.31f;                  // metres
    float rideHeight = 0.18f;     // metres from the ground to the underside of the body
    float mass = 1200.0f;         // kg
    float engineForce = 4000.0f;  // N at the driven wheels, first gear
    float brakeForce = 6000.0f;   // N per car
    float maxSteerAngle = 35.0f;  // degrees
    float topSpeed = 120.0f;      // km/h
    DriveLayout drive = DriveLayout::Front;
    engine::Color color{0.8f, 0.1f, 0.1f, 1.0f};
    BodyStyle body = BodyStyle::Sedan;
};

VehicleData ParseVehicle(const class Field& f);
// content/data/vehicles.json, parsed once on the first call (the file is built into the
// program); later calls return the same list. Throws DataError naming the file and field
// (on every call, when the file is invalid).
const std::vector<VehicleData>& LoadAllVehicles();
std::vector<VehicleData> ParseVehicles(std::string_view text, const std::string& file);

}  // namespace content
