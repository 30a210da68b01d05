#pragma once
// One leg's plan as a job of plain data, so that it can be searched away from the frame:
// the car, what blocks it and the request, copied out of the scene; the search tries the
// margins of the ladder widest first and keeps the widest that finds a drive (unless the
// next narrower one finds a clearly cheaper drive). `PlanWorker` runs one job at a time on
// a thread of its own while the game goes on; the answer is the same as searching in place
// (every search is bounded by iterations and seeded by the job, never by time).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/autopilot/car_model.h"
#include "game/autopilot/convex_footprint.h"
#include "game/autopilot/drive_path.h"
#include "game/autopilot/path_planner.h"

namespace game {

struct PlanJob {
    CarModel car;
    std::vector<ConvexFootprint> blockers;  // what the car must not touch on its floor
    PlanRequest request;                    // everything but the seed, which each margin sets
    uint32_t seedBase = 0;                  // a margin's seed is this plus its rung
    std::vector<float> margins;             // metres, widest first
    float startClearance = 0.0f;            // the car's clearance where it stands, metres
    // Profiling only: a nanosecond clock (see Autopilot::profileClock); may be null.
    std::function<int64_t()> profileClock;
};

struct PlanAnswer {
    std::optional<DrivePath> path;      // the drive chosen, if any margin found one
    float margin = 0.0f;                // the margin of that drive, metres
    int64_t nanos = 0;                  // time the search took (with a profile clock), ns
    std::vector<std::string> warnings;  // the planner's complaints, for the game's log
    bool cancelled = false;             // stopped before it finished
};

// A narrower margin is taken only for a drive cheaper by this much, metres (a stop to
// change direction costs PlanRequest::directionChangeCost).
constexpr float kCheaperBy = 4.0f;

// Searches the job in the calling thread. `cancel` (may be null) stops it early.
PlanAnswer SearchPlan(const PlanJob& job, const std::atomic<bool>* cancel = nullptr);

class PlanWorker {
  public:
    PlanWorker();
    ~PlanWorker();  // cancels the job on hand and waits for the thread
    PlanWorker(const PlanWorker&) = delete;
    PlanWorker& operator=(const PlanWorker&) = delete;

    // Starts searching `job`; a job still on hand is cancelled first (its answer is lost).
    void Start(PlanJob job);
    // The answer once the search is done (once; then the worker is idle), else nothing.
    std::optional<PlanAnswer> Take();
    // Waits for the search on hand to end and takes its answer; nothing when there was
    // no search, or it was cancelled.
    std::optional<PlanAnswer> WaitAndTake();
    // Cancels the job on hand, if any; its answer is dropped.
    void Cancel();
    bool busy() const;

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;      // a search ended
    std::optional<PlanJob> job_;        // waiting to be picked up
    std::optional<PlanAnswer> answer_;  // done, not yet taken
    bool searching_ = false;            // a job is being searched
    bool quit_ = false;
    uint64_t generation_ = 0;  // bumped by every Start and Cancel: stale answers are dropped
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace game
