#pragma once
// The game's music: loops of bass, chords, melody and light drums written by a small
// composer from a style (key, tempo, chord progression, groove). The melody is drawn
// from a seeded generator in four-bar phrases (A A' B A''), so a track has a tune that
// comes back, and the same style always gives the same samples.

#include <cstdint>
#include <string>
#include <vector>

#include "content/audio/synth_buffer.h"
#include "content/audio/synth_job.h"

namespace content {

struct MusicStyle {
    enum class Comp { Stabs, Pad, Arpeggio };                // how the chords are played
    enum class Groove { Drive, HalfTime, Bounce, Brushes };  // drums and bass pattern

    uint64_t seed = 1;                // melody generator seed
    float bpm = 120.0f;               // quarter notes per minute
    int rootMidi = 48;                // the key's tonic, MIDI note (48 = C3)
    bool minor = false;               // natural minor instead of major
    std::vector<int> progression;     // scale degree (0 = tonic) of each bar's chord; repeats
    int bars = 16;                    // length of the loop, in 4/4 bars
    bool sevenths = false;            // four-note chords
    float swing = 0.0f;               // share of an eighth the off-beat eighths come late
    Comp comp = Comp::Stabs;          // default: off-beat stabs
    Groove groove = Groove::Drive;    // default: straight eighths, backbeat
    Wave lead = Wave::Pulse;          // melody oscillator
    Wave chordWave = Wave::Triangle;  // chord oscillator
    float leadCutoff = 3000.0f;       // Hz, melody brightness
};

class MusicComposer {
  public:
    // The loop (`bars` long) at `sampleRate`, mono, peak 0.85, joining itself without a click.
    static std::vector<float> Render(const MusicStyle& style, int sampleRate);
    // The same loop as a job to be run a slice at a time (see synth_job.h); its samples
    // are Render's to the bit.
    static SynthJob Start(MusicStyle style, int sampleRate);
};

}  // namespace content
