#pragma once
// The check of a draft with the autopilot (draft_check.h): for each vehicle of the game in
// turn, an engine of its own with the game's modules and scenes, an in-memory store, the
// draft as the one own level, the driving scene loaded with that level and vehicle as the
// grid would, and the autopilot at the wheel planning within the physics step (so the same
// draft gives the same drives). Frames of 1/60 s run until the car is held by the finish
// (a win, once no failed panel follows), the level-failed panel shows (a hit), the
// autopilot gives up, or the time limit passes.

#include <memory>

#include "content/editor/draft_check.h"

namespace content {

struct AutopilotCheckOptions {
    double limitSeconds = 90.0;  // seconds of game time a vehicle may take
    uint64_t seed = 1;           // the engines' and the autopilot's seed
};

// A DraftCheckMaker for LevelEditor: checks with every vehicle of the game.
DraftCheckMaker AutopilotCheckMaker(AutopilotCheckOptions options = {});

}  // namespace content
