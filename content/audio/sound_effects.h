#pragma once
// The game's sound effects, each drawn into a SynthBuffer: the engine loop, the doors,
// the jingles of winning and losing, the coin counter, the shop and the menus. Every
// function is deterministic for a given seed and returns mono samples at `rate` Hz with
// peaks below 1.

#include <cstdint>
#include <vector>

namespace content {

class SoundEffects {
  public:
    // A 0.5 s idle loop of a small four-cylinder engine (30 firings a second); it joins
    // itself seamlessly, and the vehicle raises its pitch with the revs.
    static std::vector<float> EngineLoop(int rate, uint64_t seed);
    static std::vector<float> DoorOpen(int rate, uint64_t seed);
    static std::vector<float> DoorClose(int rate, uint64_t seed);
    // Short level-complete jingles; `variant` 0..2.
    static std::vector<float> GameWin(int variant, int rate, uint64_t seed);
    static std::vector<float> Celebration(int rate, uint64_t seed);
    static std::vector<float> Lose(int rate, uint64_t seed);
    // The reward counter: `ticks` coin ticks rising in pitch, then a ding.
    static std::vector<float> CoinCount(double seconds, int ticks, int rate, uint64_t seed);
    static std::vector<float> Purchase(int rate, uint64_t seed);
    // Menu clicks; `variant` 0..3 (tick, pop, blip, tock).
    static std::vector<float> Click(int variant, int rate, uint64_t seed);
    static std::vector<float> ColorChange(int rate, uint64_t seed);
    static std::vector<float> DecalChange(int rate, uint64_t seed);
    static std::vector<float> RimChange(int rate, uint64_t seed);
};

}  // namespace content
