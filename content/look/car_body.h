#pragma once
// The car bodies, made from each body style's side and plan profiles: a lower body lofted
// along the car (its sections rounded boxes, its ends rounded in plan and at the edges,
// its bottom cut by the wheel arches), a greenhouse on top (windscreen, roof and back
// light from the side profile, the sides leaning in), glass laid on the greenhouse between
// the pillars, bumpers and a grille, mirrors, and each style's own parts (a pickup's bed,
// an SUV's roof rails, a sports car's wing). Doors are cut from the same side surface.
// The hull points of the colliders are the drawn vertices, so the car is hit where it is
// drawn.
//
// Car frame: x right, y up from the ground under the wheels, z forwards; the body is
// centred on x = 0 and z = 0 and spans the measured size exactly.

#include <vector>

#include "content/data/vehicle_data.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace content::look {

using content::BodyStyle;  // from the vehicle data

struct CarMeasures {
    engine::Vec3 size{1.75f, 1.45f, 4.0f};  // width, height (roof), length; metres
    float rideHeight = 0.18f;               // ground to the underside of the body
    float wheelbase = 2.5f;
    float track = 1.5f;
    float wheelRadius = 0.31f;
};

// A lamp or plate on the body: its centre and size (a box facing along z).
struct BodySpot {
    engine::Vec3 centre{0.0f};
    engine::Vec3 size{0.0f};
};

struct CarBody {
    engine::Mesh paint;  // body shell and its trim (trim darkened by vertex colour)
    engine::Mesh glass;  // the windows
    // The doors, each in its hinge frame (see DoorHinge): the left one, and the right one
    // for a frame turned half a turn about z.
    engine::Mesh doorLeft, doorRight;
    engine::Vec3 hingeLeft{0.0f};  // the left hinge frame's origin; the right one mirrors x
    float doorLength = 0.0f;
    // Lamps of the right-hand side (x > 0; the left ones mirror x).
    BodySpot headLamp, frontIndicator, tailLamp, reverseLamp, rearIndicator;
    BodySpot frontPlate, backPlate;  // centres on the body's ends
    // Points of the two hulls: the lower body with everything on it, and the greenhouse
    // with its glass and mirrors.
    std::vector<engine::Vec3> lowerHull, cabinHull;
    float beltHeight = 0.0f;  // top of the lower body beside the driver
};

// The body of `style` at `measures`.
CarBody MakeCarBody(BodyStyle style, const CarMeasures& measures);

}  // namespace content::look
