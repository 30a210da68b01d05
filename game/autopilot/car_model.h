#pragma once
// What the autopilot knows of the car it drives, read from the vehicle itself: the plan
// outline of its colliders, where its axles are and how tightly it turns.
//
// Plans are made for the middle of the rear axle (the point of a car that moves only
// along its heading), so a pose in a plan is that point and the car's heading. The
// outline is the rectangle round every collider of the car in its own frame.

#include <optional>

#include "game/autopilot/convex_footprint.h"
#include "game/autopilot/plan_pose.h"

namespace engine {
class VehicleController;
}

namespace game {

class CarModel {
  public:
    // Reads `vehicle` (its colliders, wheels and steering lock) as it stands now. Nothing
    // when the vehicle has no colliders or fewer than one front and one rear wheel.
    static std::optional<CarModel> Of(const engine::VehicleController& vehicle);
    // A car of the given outline for tests and tools: `length` x `width` metres centred on
    // the root, axles `wheelbase` apart about the middle, `lockDegrees` of steering lock.
    static CarModel Box(float width, float length, float wheelbase, float lockDegrees,
                        float bandTop = 1.45f);

    // --- the outline in the car's own frame, metres from the rear axle's middle
    float frontFromAxle = 3.2f;  // to the front end along the heading. Default 3.2.
    float rearFromAxle = 0.7f;   // to the rear end, backwards (positive). Default 0.7.
    float halfWidth = 0.86f;     // to either side. Default 0.86.
    float bandBottom = 0.15f;    // lowest collider point above the car's root, metres
    float bandTop = 1.45f;       // highest collider point above the car's root, metres
    // --- the running gear
    float rearAxleZ = -1.2f;    // rear axle along the root's Z axis, metres. Default -1.2.
    float wheelbase = 2.45f;    // front to rear axle, metres. Default 2.45.
    float lockDegrees = 35.0f;  // steering lock of the front wheels, degrees. Default 35.

    // The rear-axle pose of a car whose root stands at `root`, and back.
    PlanPose AxleFromRoot(const PlanPose& root) const;
    // The outline of the car at the rear-axle pose `axle`, grown on every side by `grow`
    // metres, with the band [floor + bandBottom, floor + bandTop].
    ConvexFootprint OutlineAt(const PlanPose& axle, float grow = 0.0f, float floor = 0.0f) const;
    // The farthest point of the outline from the rear axle (grown by `grow`), metres.
    float ReachFromAxle(float grow = 0.0f) const;
};

}  // namespace game
