#pragma once
// The physics layers the game's scenes put their objects on, in one place (the engine's
// layers are plain numbers 0..31; ray casts and the cameras filter by them).

namespace content {

inline constexpr int kGroundLayer = 0;    // the ground, decks and stage platforms
inline constexpr int kVehicleLayer = 8;   // pickable vehicles: the garage's camera taps them
inline constexpr int kObstacleLayer = 9;  // everything a level fails on, the fence too
inline constexpr int kTriggerLayer = 10;  // the finish and the stage zones

}  // namespace content
