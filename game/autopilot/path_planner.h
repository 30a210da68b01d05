#pragma once
// The autopilot's planner: a drive of forward and reverse arcs and straights (Reeds-Shepp
// curves for the car's turning circle) from the car's rear-axle pose to any of a few goal
// poses, clear of every blocker by the checker's margin. OMPL does the searching (its
// Reeds-Shepp state space and its bidirectional RRT planner); the checking is ours: every
// pose through PoseChecker, every motion in steps no longer than the clearance allows, so
// no corner of the car ever clips a box between two checked poses.
//
// Deterministic: the search is bounded by iterations, never by time, and every random
// draw comes from generators seeded by the request, so the same request gives the same
// drive on every run and every machine.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/autopilot/drive_path.h"
#include "game/autopilot/plan_pose.h"

namespace game {

class PoseChecker;

struct PlanRequest {
    PlanPose start;                // rear axle and heading now
    std::vector<PlanPose> goals;   // rear-axle poses; reaching any one will do
    engine::Vec2 areaMin{-50.0f};  // the rear axle stays inside this rectangle (X, Z), m
    engine::Vec2 areaMax{50.0f};
    float turningRadius = 4.0f;  // rear-axle radius of the tightest arc planned, metres
    uint32_t seed = 1;           // seeds every random draw of the search
    int iterations = 6000;       // search iterations per attempt
    int attempts = 3;            // searches with different seeds; the cheapest drive wins
    // Stop at the first search that finds nothing (before any found a drive): a quick
    // answer for a margin that is probably too wide, with a narrower one to try next.
    bool stopAtFailedAttempt = false;
    // When set and true, the search stops as soon as it can (nothing is found). May be
    // null. Set from another thread to cancel a search in progress.
    const std::atomic<bool>* cancel = nullptr;
    float reverseWeight = 1.3f;        // cost of a metre in reverse, in metres forwards
    float directionChangeCost = 6.0f;  // cost of a stop to change direction, metres
};

struct PlanOutcome {
    std::optional<DrivePath> path;  // the cheapest drive found, if any
    float cost = 0.0f;              // its cost, metres (see PlanRequest)
    int goal = -1;                  // index of the goal it reaches
    int attemptsFound = 0;          // searches (and direct curves) that found a drive
    bool direct = false;            // a single curve from the start did it
};

class PathPlanner {
  public:
    // `warnings`: where the search library's complaints go (may be null: the game's log,
    // which only the main thread may write).
    static PlanOutcome Plan(const PlanRequest& request, const PoseChecker& checker,
                            std::vector<std::string>* warnings = nullptr);
    // Points of the shortest curve from `from` to `to`, as a drive.
    static DrivePath Curve(const PlanPose& from, const PlanPose& to, float turningRadius);
};

}  // namespace game
