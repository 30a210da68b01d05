#pragma once
// The game's sound effects, each drawn into a SynthBuffer: the engine loop, the doors,
// the jingles of winning and losing, the coin counter, the shop and the menus. Every
// function is a job run a slice at a time or straight through (see synth_job.h); it is
// deterministic for a given seed and gives mono samples at `rate` Hz with peaks below 1.

#include <cstdint>
#include <vector>

#include "content/audio/synth_job.h"

namespace content {

class SoundEffects {
  public:
    // A 0.5 s idle loop of a small four-cylinder engine (30 firings a second); it joins
    // itself seamlessly, and the vehicle raises its pitch with the revs.
    static SynthJob EngineLoop(int rate, uint64_t seed);
    static SynthJob DoorOpen(int rate, uint64_t seed);
    static SynthJob DoorClose(int rate, uint64_t seed);
    // Short level-complete jingles; `variant` 0..2.
    static SynthJob GameWin(int variant, int rate, uint64_t seed);
    static SynthJob Celebration(int rate, uint64_t seed);
    static SynthJob Lose(int rate, uint64_t seed);
    // The reward counter: `ticks` coin ticks rising in pitch, then a ding.
    static SynthJob CoinCount(double seconds, int ticks, int rate, uint64_t seed);
    static SynthJob Purchase(int rate, uint64_t seed);
    // Menu clicks; `variant` 0..3 (tick, pop, blip, tock).
    static SynthJob Click(int variant, int rate, uint64_t seed);
    static SynthJob ColorChange(int rate, uint64_t seed);
    static SynthJob DecalChange(int rate, uint64_t seed);
    static SynthJob RimChange(int rate, uint64_t seed);
    // The parking sensors: one short beep, and the continuous tone of the same pitch (a
    // 0.5 s loop of whole cycles that joins itself seamlessly).
    static SynthJob SensorBeep(int rate, uint64_t seed);
    static SynthJob SensorTone(int rate, uint64_t seed);
};

}  // namespace content
