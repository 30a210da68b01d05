#pragma once
// A recorded run of a level, to be replayed as the level's ghost (game/level/ghost.h):
// what the car was given in every physics step of the run, from its first step to the
// step it reached the finish: the merged driver inputs and where its gearbox stood. The
// physics being deterministic, a car of the same kind driven with them from the same
// start drives the same run, as long as nothing but its own driving moves it. A stage
// (a turntable turning, a lift rising) moves the player's car, and it moves only for the
// player: so the run also holds where the car stood (its pose and velocities) at some
// steps, every step while a stage carried it and now and then elsewhere, and the replay
// puts the ghost there at those steps.
//
// Stored as one small file per level in the data folder ("ghosts/levelNN.ghost", NN the
// level's number): little-endian binary, all of it covered by a checksum at its end:
//   "SPOTGHST"  8 bytes
//   version     u32 (kVersion)
//   level       i32 (index)
//   vehicle     i32 (index)
//   levelCheck  u64 (LevelInfo::dataCheck of the level it was driven on)
//   stepMicros  u32 (the physics step, microseconds)
//   steps       u32 (1 .. kMaxSteps)
//   per step    throttle, brake, steer, steerSpeedScale, returnSpeedScale (f32 each),
//               flags u8 (1 handbrake, 2 neutral, 4 semi-automatic, 8 shifting), gear i8
//   poses       u32 (0 .. steps)
//   per pose    step u32 (before which the car stood there; rising, < steps), position
//               x y z, rotation x y z w, velocity x y z (m/s), angular velocity x y z
//               (rad/s) (f32 each; world frame, the car's root)
//   checksum    u64 (FNV-1a of every byte before it)
// Version 1 files (no poses) are not read: their ghosts drifted after a stage.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/vehicle/driver_inputs.h"

namespace game {

struct GhostStep {
    engine::DriverInputs inputs;  // as the car took them (merged and clamped)
    int gear = 0;                 // −1 reverse, 0.. forward gears
    bool neutral = false;
    bool semiAutomatic = false;
    bool shifting = false;

    bool operator==(const GhostStep& o) const {
        const engine::DriverInputs &a = inputs, &b = o.inputs;
        return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer &&
               a.handbrake == b.handbrake && a.steerSpeedScale == b.steerSpeedScale &&
               a.returnSpeedScale == b.returnSpeedScale && gear == o.gear && neutral == o.neutral &&
               semiAutomatic == o.semiAutomatic && shifting == o.shifting;
    }
};

// Where the car stood before one step of the run.
struct GhostPose {
    uint32_t step = 0;            // the step (index into GhostRun::steps)
    engine::Vec3 position{0.0f};  // the car root's, world frame, metres
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 velocity{0.0f};         // of its body, m/s
    engine::Vec3 angularVelocity{0.0f};  // rad/s

    bool operator==(const GhostPose& o) const {
        return step == o.step && position == o.position && rotation == o.rotation &&
               velocity == o.velocity && angularVelocity == o.angularVelocity;
    }
};

struct GhostRun {
    static constexpr uint32_t kVersion = 2;
    // The longest run kept: ten minutes of 0.02 s steps (some 660 KB).
    static constexpr uint32_t kMaxSteps = 30000;

    int level = -1;           // level index
    int vehicle = -1;         // vehicle index
    uint64_t levelCheck = 0;  // of the level's data when it was driven
    uint32_t stepMicros = 20000;
    std::vector<GhostStep> steps;
    std::vector<GhostPose> poses;  // by rising step

    // Seconds from the start to the finish.
    double seconds() const { return double(steps.size()) * double(stepMicros) * 1e-6; }
};

// The file's bytes for `run`.
std::string SerializeGhost(const GhostRun& run);
// The run in `bytes`; nothing, with `why` said, when they are not a whole, intact ghost
// file of this version.
std::optional<GhostRun> ParseGhost(std::string_view bytes, std::string& why);

// Why `run` cannot be the ghost of level `level` as it is now (its data check
// `levelCheck`, with `vehicleCount` vehicles and physics steps of `stepMicros`); empty when
// it can.
std::string GhostMismatch(const GhostRun& run, int level, uint64_t levelCheck, int vehicleCount,
                          uint32_t stepMicros);

// FNV-1a, 64 bits (the ghost file's checksum and the levels' data checks).
uint64_t Fnv1a64(std::string_view bytes, uint64_t hash = 14695981039346656037ull);

}  // namespace game
