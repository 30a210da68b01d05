#pragma once
// Drives one segment of a planned drive with the car's own pedals and steering: the
// steering follows the path's curvature ahead and corrects the rear axle's offset and
// heading from the path (the car is steered as a bicycle about its rear axle, the same
// law forwards and in reverse); the pedals hold a speed that is low where the car passes
// close to something and falls to a stop at the segment's end. Pure arithmetic: the
// caller reads the car, calls Step once per physics step and hands the answer to the
// vehicle (VehicleController::SetDriverInputs).

#include <cstddef>

#include "engine/vehicle/driver_inputs.h"
#include "game/autopilot/drive_path.h"

namespace game {

class PathFollower {
  public:
    struct Tuning {
        float cruiseSpeed = 2.6f;   // forwards on open ground, m/s. Default 2.6 (9.4 km/h).
        float reverseSpeed = 1.8f;  // in reverse on open ground, m/s. Default 1.8.
        float curveSpeed = 1.6f;    // on an arc, m/s. Default 1.6.
        float nearSpeed = 0.6f;     // brushing past something, m/s. Default 0.6.
        float nearPerMetre = 2.0f;  // speed added per metre of clearance, m/s per m. Default 2.
        // Where the steering must swing (the curvature changes) the wheels need time; the
        // car rolls no farther than this meanwhile, metres. Default 0.2.
        float swingDistance = 0.2f;
        // Speed added per metre before a swing, m/s per m. Default 0.8.
        float swingPerMetre = 0.8f;
        float stopDecel = 0.8f;    // planned deceleration into a stop, m/s². Default 0.8.
        float creepSpeed = 0.25f;  // the last centimetres to the stop, m/s. Default 0.25.
        float stopWindow = 0.06f;  // a stop this near the segment's end counts, m. Default 0.06.
        float lateralGain = 0.5f;  // curvature per metre of offset, 1/m². Default 0.5.
        float headingGain = 1.1f;  // curvature per radian of heading error, 1/m. Default 1.1.
        float offsetIntegral =
            0.3f;  // curvature per metre of offset summed over metres driven, 1/m³. Default 0.3.
        float anticipation = 0.1f;   // steering looks ahead this many seconds. Default 0.1.
        float lostOffset = 0.45f;    // offset at which the car has left the path, m. Default 0.45.
        float lostHeading = 0.45f;   // heading error at which it has, radians. Default 0.45.
        float holdThrottle = 0.15f;  // gas that balances rolling resistance, 0..1. Default 0.15.
        float throttlePerSpeed = 0.5f;  // gas per m/s of speed missing. Default 0.5.
        float throttleIntegral = 0.4f;  // gas per m/s·s of speed missing. Default 0.4.
        // Most gas, 0..1, and the most while the wheels are turned past half lock (hard gas
        // makes the driven wheels slide and the car run wide). Defaults 0.6 and 0.4.
        float maxThrottle = 0.6f;
        float maxTurningThrottle = 0.4f;
        float brakePerSpeed = 0.25f;  // brake per m/s of speed over. Default 0.25.
        float stopBrake = 0.35f;      // brake held to stand still, 0..1. Default 0.35.
    };

    struct Command {
        engine::DriverInputs inputs;  // what to press this step
        bool arrived = false;         // stopped at (or just past) the segment's end
        bool lost = false;            // off the path by more than the tuning allows
        PathFix fix;                  // where the car is on the segment
        float remaining = 0.0f;       // metres left to the segment's end
    };

    PathFollower() = default;
    explicit PathFollower(const Tuning& tuning) : tuning_(tuning) {}
    const Tuning& tuning() const { return tuning_; }
    Tuning& tuning() { return tuning_; }

    // Starts on segment `segment` of `path` (which must outlive the following) for a car
    // with `wheelbase` metres, `lockDegrees` of steering lock and wheels that turn at
    // `steerSpeed` degrees per second.
    void Start(const DrivePath& path, std::size_t segment, float wheelbase, float lockDegrees,
               float steerSpeed = 100.0f);
    // The steering input (-1..1) that drives `curvature` (1/m, right turn > 0).
    float SteerFor(float curvature) const;
    // One physics step of `dt` seconds: the car's rear-axle pose, its speed along its
    // heading (m/s, > 0 forwards) and its clearance to the nearest blocker (metres).
    Command Step(const PlanPose& axle, float speed, float clearance, float dt);

    std::size_t segment() const { return segment_; }

  private:
    Tuning tuning_;
    const DrivePath* path_ = nullptr;  // the drive being followed; null before Start
    std::size_t segment_ = 0;          // its segment being driven
    std::size_t index_ = 0;            // the point reached so far
    float wheelbase_ = 2.5f;           // metres
    float lockDegrees_ = 35.0f;        // degrees
    float steerSpeed_ = 100.0f;        // degrees per second
    float integral_ = 0.0f;            // summed speed error, m
    float offsetSum_ = 0.0f;           // offset summed over the metres driven, m²
    engine::Vec2 lastAxle_{0.0f};      // rear axle at the previous step (X, Z), metres
    bool haveLast_ = false;            // lastAxle_ is set
    float stillFor_ = 0.0f;            // seconds stood still at the end
};

}  // namespace game
