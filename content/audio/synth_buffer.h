#pragma once
// A mono sample buffer the game's sounds and music are drawn into: oscillator notes with
// envelopes, damped sine pings (bells, knocks, clicks), filtered noise bursts (whooshes,
// sprays, hats) and a small drum kit. Everything is added into the buffer; Normalize()
// brings the peak to a chosen level at the end.
//
// A buffer made with `wrap` set is a loop: whatever rings past the end is added to the
// start, so the clip joins itself without a click (the engine loop, the music tracks).
// Otherwise sound past the end is dropped.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/audio/noise_source.h"

namespace content {

enum class Wave { Sine, Triangle, Square, Saw, Pulse };
enum class FilterKind { Lowpass, Highpass, Bandpass };

// Level over a note's life (seconds; levels 0..1).
struct Envelope {
    float attack = 0.005f;  // s, from silence to full level
    float decay = 0.1f;     // s, time constant of the fall from full level to `sustain`
    float sustain = 0.7f;   // level held until the note is let go
    float release = 0.08f;  // s, from the level at let-go to silence
};

// One oscillator note.
struct Tone {
    double start = 0.0;         // s into the buffer
    double hold = 0.2;          // s from the start to the let-go
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz reached at the let-go (a glide); 0: no glide
    float gain = 0.5f;          // peak amplitude
    Wave wave = Wave::Sine;
    float pulseWidth = 0.25f;  // share of the period that is high, for Wave::Pulse
    Envelope envelope;
    float vibratoHz = 0.0f;       // vibrato rate; 0: none
    float vibratoCents = 0.0f;    // vibrato depth
    float detuneCents = 0.0f;     // a second oscillator this far up, mixed in; 0: none
    float cutoff = 0.0f;          // Hz, 12 dB/octave low-pass; 0: open
    float cutoffEnvelope = 0.0f;  // Hz added to `cutoff` at full envelope level (a "wah")
};

// A sine that starts at full level and dies away: bells, knocks, clicks, thuds.
struct Ping {
    double start = 0.0;         // s
    float frequency = 1000.0f;  // Hz at the start
    float endFrequency = 0.0f;  // Hz reached after `glide` seconds; 0: steady
    float glide = 0.0f;         // s of the pitch glide
    float decay = 0.1f;         // s for the level to fall to 1/e
    float gain = 0.5f;          // peak amplitude
};

// Filtered white noise with a simple attack–hold–release envelope.
struct NoiseBurst {
    double start = 0.0;     // s
    float attack = 0.002f;  // s to full level
    float hold = 0.0f;      // s at full level
    float release = 0.05f;  // s, time constant of the fall afterwards
    float gain = 0.3f;      // peak amplitude before the filter
    FilterKind filter = FilterKind::Bandpass;
    float cutoff = 1000.0f;  // Hz at the start
    float endCutoff = 0.0f;  // Hz at the end of the burst (a sweep); 0: steady
    float resonance = 0.7f;  // filter Q, 0.5..8
};

class SynthBuffer {
  public:
    // While one is alive on a thread, the buffers made on that thread are dry: they keep
    // their length but hold and draw nothing (every Add, Mix, Normalize and FadeOut does
    // nothing, Take() gives an empty list), and the run remembers the length of the last
    // buffer taken: the length of the clip a job would have made, at almost no cost.
    class DryRun {
      public:
        DryRun();
        ~DryRun();
        DryRun(const DryRun&) = delete;
        DryRun& operator=(const DryRun&) = delete;
        // Samples of the last buffer taken in the run (0 before any).
        std::size_t frames() const { return frames_; }

      private:
        friend class SynthBuffer;
        DryRun* outer_;
        std::size_t frames_ = 0;
    };

    SynthBuffer(int sampleRate, double seconds, uint64_t seed, bool wrap = false);

    int sampleRate() const { return rate_; }
    std::size_t size() const { return size_; }
    double seconds() const { return double(size_) / rate_; }
    NoiseSource& noise() { return noise_; }

    void Add(const Tone& tone);
    void Add(const Ping& ping);
    void Add(const NoiseBurst& burst);
    // The drum kit (times in seconds).
    void AddKick(double start, float gain);
    void AddSnare(double start, float gain);
    void AddHat(double start, float gain, bool open = false);

    // Adds `other` (same rate) into this buffer, `delaySeconds` late, times `gain`.
    void Mix(const SynthBuffer& other, float gain, double delaySeconds = 0.0);

    // Scales the buffer so that its largest |sample| is `peak` (silence stays silence).
    void Normalize(float peak);
    // Fades the last `seconds` of the buffer out linearly (one-shots that ring on).
    void FadeOut(double seconds);
    std::vector<float> Take();

  private:
    void Put(int64_t index, float value);
    int64_t IndexOf(double seconds) const { return int64_t(seconds * rate_ + 0.5); }

    int rate_;                    // Hz
    std::size_t size_ = 0;        // samples (also of a dry buffer, which holds none)
    DryRun* dry_ = nullptr;       // the dry run it was made in, if any
    bool wrap_;                   // see the top
    std::vector<float> samples_;  // mono, nominally -1..1
    NoiseSource noise_;           // the buffer's own seeded noise
};

}  // namespace content
