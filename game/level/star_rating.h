#pragma once
// How a won level is rated, one to three stars:
//   1. the win itself (the car reached the finish without touching anything);
//   2. a time at or under the level's par (seconds from the level's start to the finish,
//      on the scaled clock, so a pause hardly counts);
//   3. parking well at the moment the car reached the finish: at least kParkedShare of
//      its footprint inside the painted bay (the share the `level` command reports as
//      `inBay`) and its heading within kParkedHeadingDegrees of the bay's line, either
//      way round (a bay may be entered forwards or in reverse).
// The time star and the parking star are independent: a crooked quick win has two stars,
// as has a slow neat one.
//
// A level's par comes from its data; ParFromAutopilotTime is the rule its values were set
// by (tools/levelcheck --par), so every car can earn the time star.

#include <string>

#include "engine/core/math.h"

namespace game {

class ProgressStore;

// The least share of the car's footprint in the bay for the parking star (0..1).
inline constexpr float kParkedShare = 0.8f;
// The largest heading error against the bay's line for the parking star, degrees.
inline constexpr float kParkedHeadingDegrees = 10.0f;

// What the finish measured as the car reached it.
struct WinMeasure {
    double seconds = 0.0;         // from the level's start to the finish's entry
    int par = 0;                  // the level's par, seconds (<= 0: none, no time star)
    float inBay = 0.0f;           // share of the footprint inside the bay, 0..1
    float headingDegrees = 0.0f;  // heading error against the bay's line, 0..90
};

struct StarRating {
    int stars = 1;        // 1..3
    bool inTime = false;  // the time star
    bool parked = false;  // the parking star
};

// The rating of a win (the rule above). A measure that is not a number earns nothing
// beyond the win's own star.
StarRating RateWin(const WinMeasure& win);

// The angle between a car's forward direction and a bay's line on the ground, degrees,
// 0..90: 0 when the car stands along the bay, forwards or backwards. Heights are ignored;
// a direction with no length on the ground gives 90.
float HeadingErrorDegrees(const engine::Vec3& carForward, const engine::Vec3& bayForward);

// The par a level gets from the autopilot's time with its slowest car: that time plus a
// quarter, rounded up to whole five seconds (10.6 s gives 15 s, 24.0 s gives 30 s), so a
// player who drives as carefully as the autopilot with any car earns the time star.
// At least 5 s.
int ParFromAutopilotTime(double slowestSeconds);

// Seconds as the player is shown them and as "BestTime" keys hold them: whole seconds,
// rounded up (so a time shown at par or under earns the time star, and 20.4 s, which
// misses a par of 20, shows as 21).
int WholeSeconds(double seconds);

// Keeps a win of level `level` in the store: "Stars" + level rises to the rating's stars
// when they are more than it holds, "BestTime" + level falls to the win's whole seconds
// when there is none yet or they are fewer. No other key is touched.
void RecordWin(ProgressStore& store, int level, const StarRating& rating, double seconds);

// One short line for under the stars: what was missed, or the time when nothing was.
//   "Time 21 s, par 20 s", "Park straighter: 9° off the bay's line",
//   "Park further in: 78% in the bay", joined with " · " when both were missed;
//   "Quick and neat: 12 s, par 20 s" with all three.
std::string StarsNote(const WinMeasure& win, const StarRating& rating);

}  // namespace game
