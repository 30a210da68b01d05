#pragma once
// One level driven by the autopilot with one vehicle, headless and in-process: the game's
// own engine modules and scenes, an in-memory progress store, the level and vehicle
// selected as the garage would, the driving scene loaded and the autopilot switched on,
// then frames of 1/60 s until the level-complete or level-failed panel shows (or time
// runs out). The level checker, its test and its benchmark all drive levels through this.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace levelcheck {

struct RunOptions {
    int level = 0;      // level index (0 is level 1)
    int vehicle = 0;    // vehicle index
    uint64_t seed = 1;  // the engine's seed and the autopilot's
    // Plan on a worker thread while the frames go on, as in the window (the drive then
    // depends on how soon the plans come, so runs may differ); else within the step.
    bool planInBackground = false;
    // With planInBackground: take each plan exactly this many physics steps after it was
    // started (waiting for the thread then), so background runs are the same run to run.
    // 0: as soon as it comes.
    int planTakeSteps = 0;
    // Frames paced to the wall clock: this many times real time (1: 60 Hz, as the window's
    // are). 0: as fast as they go.
    double paceSpeed = 0.0;
    double limitSeconds = 120;  // seconds after the load before the run counts as lost
    // Profiling only: a nanosecond clock handed to the autopilot (its planning time).
    std::function<int64_t()> profileClock;
    // Development aid: every this many seconds a line with the car's pose and the
    // autopilot's phase goes to standard error. 0: none.
    double traceSeconds = 0.0;
};

struct RunResult {
    int level = 0;
    int vehicle = 0;
    std::string title;                 // the level's title
    std::string vehicleName;           // the vehicle's name
    bool won = false;                  // the level-complete panel showed, the failed one never
    bool failed = false;               // the level-failed panel showed (a hit)
    std::optional<double> finishTime;  // seconds from the start to the finish's entry
    // The win as the game rated it (game/level/star_rating.h), when it was won: the
    // level's own time at the finish, the share of the car in the bay, its heading error
    // against the bay (degrees) and the stars; and the level's par (seconds).
    double winTime = 0.0;
    float winInBay = 0.0f;
    float winHeading = 0.0f;
    int stars = 0;
    int par = 0;
    float drivenLength = 0.0f;      // metres driven before the finish
    int directionChanges = 0;       // changes between forwards and reverse
    float smallestClearance = 0;    // metres, car colliders to obstacles, over the drive
    uint64_t hash = 0;              // of the car's pose at every physics step
    int plans = 0;                  // plans the autopilot made
    int replans = 0;                // of them, after leaving the path or getting stuck
    int gateWaits = 0;              // stops short of a barrier arm or a sliding gate
    float margin = 0.0f;            // smallest margin a plan needed, metres
    int64_t planNanos = 0;          // time in the planner (with a profile clock), ns
    int64_t longestPlanNanos = 0;   // the longest single plan (with a profile clock), ns
    std::string problem;            // the autopilot's last complaint, if it gave up
    std::string phase;              // the autopilot's phase at the end
    std::string crash;              // how the run's worker process died, if it did
    int64_t longestFrameNanos = 0;  // the longest frame's work (wall clock), ns
};

RunResult RunLevel(const RunOptions& options);

// Number of levels and vehicles in the game's data.
int LevelCount();
int VehicleCount();

}  // namespace levelcheck
