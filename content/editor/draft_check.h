#pragma once
// The proof that a draft can be won: the autopilot drives it with every vehicle of the
// game, each in an engine of its own with the real driving scene and physics (as the
// level checker drives the built-in levels), one vehicle after the other. A check is
// worked a slice at a time (Advance), so the frames of the game go on meanwhile.
//
// When a vehicle does not reach the finish, the result names it and the obstacle that
// blocked it: the one it hit, or, when the autopilot found no drive or got stuck, the one
// nearest the line from where the car stood to the finish.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace content {

class LevelDraft;

struct DraftVehicleRun {
    int vehicle = 0;       // vehicle index
    std::string name;      // the vehicle's name
    bool won = false;      // reached the finish and the level-complete panel showed
    float seconds = 0.0f;  // seconds of game time the drive took (or ran, when lost)
};

struct DraftCheckResult {
    bool passed = false;  // every vehicle won
    std::string level;    // the checked draft's level file text (LevelDraft::ToJson)
    // The first vehicle that failed: its index and name; -1 and "" when it passed.
    int vehicle = -1;
    std::string vehicleName;
    // The obstacle that blocked it: its index in the draft and its kind's name; -1 and ""
    // when none can be named (the check passed, or nothing stands in the lot).
    int obstacle = -1;
    std::string obstacleKind;
    // In words: "every vehicle parked" or what went wrong, naming the car and the obstacle.
    std::string reason;
    std::vector<DraftVehicleRun> runs;  // the vehicles driven, in order
    // When it passed: the par for the time star from the slowest car's drive, whole
    // seconds (game::ParFromAutopilotTime); 0 otherwise.
    int par = 0;
};

class DraftCheck {
  public:
    virtual ~DraftCheck() = default;
    // Works on the check for about `budgetNanos` of wall-clock time (at least one frame of
    // one vehicle's drive). Returns true once the check is done (then result() holds).
    virtual bool Advance(int64_t budgetNanos) = 0;
    // 0 to 1: the share of the vehicles' drives done.
    virtual float progress() const = 0;
    virtual bool done() const = 0;
    virtual const DraftCheckResult& result() const = 0;
};

// Makes the check of a draft. Builds without the autopilot (the browser's) have none.
using DraftCheckMaker = std::function<std::unique_ptr<DraftCheck>(const LevelDraft&)>;

}  // namespace content
