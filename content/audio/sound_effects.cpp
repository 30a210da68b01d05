/*
 * Each effect is a coroutine that sizes a SynthBuffer, adds pings, tones and noise bursts at set
 * times, and returns the samples through Finish(). Small helpers turn note numbers into pitches
 * and into bells, plucks and chords made of several such parts. GameWin and Celebration also pause
 * between groups of notes, so their work spreads over several steps; the buffer is a local of the
 * coroutine and keeps its contents across each pause. Random variation comes from the buffer's
 * seeded noise, so the order of the draws is part of the sound.
 */
#include "content/audio/sound_effects.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "content/audio/synth_buffer.h"

namespace content {

namespace {

float Note(int midi) {
    // Equal temperament around A4: note 69 gives 440 Hz and every 12 notes double it, so 81 gives
    // 880 Hz and 57 gives 220 Hz.
    return 440.0f * float(std::pow(2.0, (midi - 69) / 12.0));
}

// A warm chime: a few harmonic partials dying away at different rates.
void Bell(SynthBuffer& b, double start, float hz, float gain, float decay) {
    // Higher partials are quieter and shorter, so the strike begins bright and mellows into its
    // base pitch: with a decay of 0.25 the top partial gets 0.045. The ratios 3.01 and 4.17 sit
    // off whole multiples, which gives the metallic colour.
    b.Add(Ping{start, hz, 0, 0, decay, gain});
    b.Add(Ping{start, hz * 2.0f, 0, 0, decay * 0.55f, gain * 0.45f});
    b.Add(Ping{start, hz * 3.01f, 0, 0, decay * 0.3f, gain * 0.2f});
    b.Add(Ping{start, hz * 4.17f, 0, 0, decay * 0.18f, gain * 0.1f});
}

// A plucked lead note, soft square through a low-pass.
void Pluck(SynthBuffer& b, double start, double hold, float hz, float gain) {
    Tone t;
    t.start = start;
    t.hold = hold;
    t.frequency = hz;
    t.gain = gain;
    t.wave = Wave::Square;
    t.envelope = {0.003f, 0.12f, 0.35f, 0.08f};
    t.cutoff = 2400.0f;
    b.Add(t);
}

// A soft sustained chord (detuned saws through a low-pass).
void Pad(SynthBuffer& b, double start, double hold, std::initializer_list<int> notes, float gain,
         float cutoff = 1400.0f) {
    // The gain applies to each note, not to the chord, so three notes at 0.06 put in 0.18 together
    // and a fuller chord comes out louder.
    for (int n : notes) {
        Tone t;
        t.start = start;
        t.hold = hold;
        t.frequency = Note(n);
        t.gain = gain;
        t.wave = Wave::Saw;
        t.detuneCents = 8.0f;
        t.envelope = {0.04f, 0.4f, 0.7f, 0.35f};
        t.cutoff = cutoff;
        b.Add(t);
    }
}

// The fade comes first so that the peak is measured on what remains after it. The gains in the
// effects therefore set the balance between parts, while peak sets the level of the clip. Take()
// hands the samples over, so b is finished with afterwards.
std::vector<float> Finish(SynthBuffer& b, float peak, double fade) {
    if (fade > 0.0)
        b.FadeOut(fade);
    b.Normalize(peak);
    return b.Take();
}

}  // namespace

SynthJob SoundEffects::EngineLoop(int rate, uint64_t seed) {
    constexpr double kLoop = 0.5;  // s; every part below has whole cycles in it
    constexpr int kFirings = 15;   // 30 a second
    SynthBuffer b(rate, kLoop, seed, true);
    for (int i = 0; i < kFirings; ++i) {
        // Firings are 33.3 ms apart, each shifted by up to 0.8 ms either way so the loop does not
        // buzz like a pure tone. Time is drawn before level; swapping the two draws would change
        // the samples for a given seed.
        const double t = i * kLoop / kFirings + 0.0008 * b.noise().Next();
        // One level from 0.85 up to 1 scales all three layers below, so a firing gets louder or
        // softer as a whole.
        const float level = 0.85f + 0.15f * b.noise().Unit();
        b.Add(Ping{t, 96.0f, 0, 0, 0.018f, 0.5f * level});
        b.Add(Ping{t, 188.0f, 0, 0, 0.008f, 0.22f * level});
        b.Add(NoiseBurst{t, 0.0008f, 0.0f, 0.006f, 0.5f * level, FilterKind::Lowpass, 700.0f, 0.0f,
                         0.7f});
    }
    // A steady hum of the firing rate's harmonics under the pulses.
    const float hum[] = {0.0f, 0.10f, 0.16f, 0.07f, 0.05f, 0.03f};  // × 30 Hz
    for (int k = 2; k < 6; ++k) {
        Tone t;
        t.start = 0.0;
        t.hold = kLoop;
        // A multiple of 30 Hz completes a whole number of cycles in half a second, 60 Hz making
        // 30, so the hum meets itself at the seam. A pitch of 61 Hz would make 30.5 cycles and
        // click on every repeat.
        t.frequency = 30.0f * float(k);
        t.gain = hum[k];
        // No attack and no release: a level that rose or fell at the ends would pulse twice a
        // second.
        t.envelope = {0.0f, 1.0f, 1.0f, 0.0f};
        b.Add(t);
    }
    co_return Finish(b, 0.8f, 0.0);
}

SynthJob SoundEffects::DoorOpen(int rate, uint64_t seed) {
    SynthBuffer b(rate, 0.7, seed);
    // The latch lets go.
    b.Add(Ping{0.0, 1900.0f, 0, 0, 0.012f, 0.35f});
    b.Add(Ping{0.0, 3100.0f, 0, 0, 0.008f, 0.25f});
    b.Add(NoiseBurst{0.0, 0.0005f, 0.0f, 0.01f, 0.6f, FilterKind::Bandpass, 3000.0f, 0.0f, 1.5f});
    b.Add(Ping{0.012, 850.0f, 700.0f, 0.03f, 0.02f, 0.2f});
    // The door swings out: air, and a little hinge.
    b.Add(NoiseBurst{0.06, 0.18f, 0.05f, 0.12f, 0.7f, FilterKind::Lowpass, 250.0f, 700.0f, 0.8f});
    // The creak starts after the air and is held to 0.35 s, rising from 180 to 215 Hz while an 11
    // Hz vibrato roughens it. Its gain of 0.05 keeps it well under the air's 0.7.
    Tone creak;
    creak.start = 0.1;
    creak.hold = 0.25;
    creak.frequency = 180.0f;
    creak.endFrequency = 215.0f;
    creak.gain = 0.05f;
    creak.wave = Wave::Saw;
    creak.envelope = {0.06f, 0.2f, 0.6f, 0.1f};
    creak.vibratoHz = 11.0f;
    creak.vibratoCents = 40.0f;
    creak.cutoff = 900.0f;
    b.Add(creak);
    co_return Finish(b, 0.8f, 0.1);
}

SynthJob SoundEffects::DoorClose(int rate, uint64_t seed) {
    SynthBuffer b(rate, 0.55, seed);
    // Air pushed ahead of the door, leading into the thud at 0.09 s.
    b.Add(NoiseBurst{0.0, 0.08f, 0.0f, 0.02f, 0.5f, FilterKind::Lowpass, 300.0f, 900.0f, 0.8f});
    // The thud of the door on its seal.
    b.Add(Ping{0.09, 72.0f, 48.0f, 0.1f, 0.09f, 0.9f});
    b.Add(NoiseBurst{0.09, 0.001f, 0.0f, 0.025f, 0.8f, FilterKind::Lowpass, 900.0f, 0.0f, 0.7f});
    // The latch catches.
    b.Add(Ping{0.1, 2300.0f, 0, 0, 0.01f, 0.3f});
    b.Add(Ping{0.1, 3600.0f, 0, 0, 0.006f, 0.2f});
    b.Add(NoiseBurst{0.1, 0.0005f, 0.0f, 0.008f, 0.45f, FilterKind::Bandpass, 2800.0f, 0.0f, 1.2f});
    // A last faint rattle, 0.07 s after the latch and much softer than its 0.3.
    b.Add(Ping{0.17, 1500.0f, 0, 0, 0.008f, 0.08f});
    co_return Finish(b, 0.85f, 0.08);
}

SynthJob SoundEffects::GameWin(int variant, int rate, uint64_t seed) {
    SynthBuffer b(rate, 2.0, seed);
    // Any value other than 0 and 1, negative ones included, plays the default tune, so no variant
    // is rejected.
    switch (variant) {
        case 0: {  // C major up to the octave, then the chord with a sparkle
            const int run[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i) {
                Bell(b, i * 0.1, Note(run[i]), 0.25f, 0.25f);
                Pluck(b, i * 0.1, 0.08, Note(run[i]), 0.12f);
            }
            co_yield SynthJob::Pause{};
            const int chord[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i) {
                Bell(b, 0.42, Note(chord[i]), 0.18f, 0.6f);
                // Each bell is four pings, so this chord costs sixteen; the pause after the second
                // bell halves the slice.
                if (i == 1)
                    co_yield SynthJob::Pause{};
            }
            co_yield SynthJob::Pause{};
            Pad(b, 0.42, 0.8, {60, 64, 67}, 0.06f);
            Bell(b, 0.5, Note(96), 0.06f, 0.2f);
            Bell(b, 0.6, Note(91), 0.05f, 0.2f);
            Bell(b, 0.7, Note(100), 0.05f, 0.2f);
            break;
        }
        case 1: {  // a fanfare triplet in G, a step, and a long B over the chord
            const int run[] = {74, 79, 83};
            for (int i = 0; i < 3; ++i) {
                Bell(b, i * 0.11, Note(run[i]), 0.22f, 0.2f);
                Pluck(b, i * 0.11, 0.09, Note(run[i]), 0.12f);
            }
            // The step at 0.33 s keeps the triplet's spacing of 0.11 s, and the long note lands on
            // the next beat of it, 0.44 s.
            Pluck(b, 0.33, 0.08, Note(81), 0.12f);
            co_yield SynthJob::Pause{};
            Tone t;
            t.start = 0.44;
            t.hold = 0.75;
            t.frequency = Note(83);
            t.gain = 0.16f;
            t.wave = Wave::Square;
            t.envelope = {0.01f, 0.3f, 0.55f, 0.25f};
            t.vibratoHz = 5.5f;
            t.vibratoCents = 18.0f;
            t.cutoff = 2200.0f;
            b.Add(t);
            Bell(b, 0.44, Note(83), 0.2f, 0.5f);
            co_yield SynthJob::Pause{};
            Pad(b, 0.44, 0.8, {55, 59, 62, 67}, 0.055f);
            break;
        }
        default: {  // a pentatonic run in F, then IV to I
            const int run[] = {77, 79, 81, 84, 86, 89};
            for (int i = 0; i < 6; ++i)
                Bell(b, i * 0.07, Note(run[i]), 0.2f, 0.18f);
            co_yield SynthJob::Pause{};
            Pad(b, 0.5, 0.28, {58, 62, 65}, 0.06f);
            for (int n : {70, 74, 77})
                Bell(b, 0.5, Note(n), 0.12f, 0.3f);
            co_yield SynthJob::Pause{};
            Pad(b, 0.82, 0.7, {53, 57, 60, 65}, 0.06f);
            co_yield SynthJob::Pause{};
            for (int n : {77, 81, 84, 89})
                Bell(b, 0.82, Note(n), 0.14f, 0.55f);
            break;
        }
    }
    // The fade begins at 1.7 s of the shared two seconds. The pads of variants 0 and 1 have been
    // released by about 1.6 s; the default's, held to 1.52 s, is still dying away and is eased out
    // by it.
    co_return Finish(b, 0.85f, 0.3);
}

SynthJob SoundEffects::Celebration(int rate, uint64_t seed) {
    SynthBuffer b(rate, 3.5, seed);
    // A snare roll that speeds up and swells into the fanfare.
    double t = 0.0;
    for (int i = 0; t < 0.58; ++i) {
        // The level follows time rather than the hit count, from 0.08 on the first hit to about
        // 0.37 on the last.
        b.AddSnare(t, 0.08f + 0.3f * float(t / 0.58));
        // Each gap is 7% shorter than the one before, giving eleven hits, the last near 0.55 s.
        // The gaps sum towards 0.075 / 0.07, about 1.07 s, so t does pass 0.58; with a ratio of
        // 0.85 the sum would stop at 0.5 and the loop would never end.
        t += 0.075 * std::pow(0.93, i);
    }
    co_yield SynthJob::Pause{};
    // Brass: I – IV – I, each swelling open, with the tune on top.
    struct Chord {
        double start, hold;  // s
        std::array<int, 4> notes;
        int top;  // the tune's note over the chord
    };
    // Each of the first two chords is let go 0.07 to 0.08 s before the next one starts, so the new
    // attack is heard while the 0.3 s release fills the gap.
    const Chord chords[] = {{0.6, 0.32, {60, 64, 67, 72}, 79},
                            {1.0, 0.28, {60, 65, 69, 72}, 81},
                            {1.35, 1.2, {60, 64, 67, 72}, 84}};
    for (const Chord& c : chords) {
        for (int n : c.notes) {
            Tone brass;
            brass.start = c.start;
            brass.hold = c.hold;
            brass.frequency = Note(n);
            brass.gain = 0.09f;
            brass.wave = Wave::Saw;
            brass.detuneCents = 7.0f;
            brass.envelope = {0.03f, 0.25f, 0.7f, 0.3f};
            brass.cutoff = 600.0f;
            brass.cutoffEnvelope = 2400.0f;
            b.Add(brass);
        }
        Tone lead;
        lead.start = c.start;
        lead.hold = c.hold;
        lead.frequency = Note(c.top);
        lead.gain = 0.14f;
        lead.wave = Wave::Square;
        lead.envelope = {0.01f, 0.2f, 0.6f, 0.3f};
        lead.vibratoHz = 5.5f;
        // Only the last chord, held 1.2 s, gets vibrato. At 5.5 Hz a 0.32 s note would fit fewer
        // than two cycles and sound out of tune rather than expressive.
        lead.vibratoCents = c.hold > 1.0 ? 20.0f : 0.0f;
        lead.cutoff = 2600.0f;
        b.Add(lead);
        b.AddKick(c.start, 0.6f);
        co_yield SynthJob::Pause{};
    }
    // The crash, and sparkles falling down the chord.
    b.Add(NoiseBurst{1.35, 0.002f, 0.0f, 0.5f, 0.35f, FilterKind::Highpass, 5000.0f, 0.0f, 0.7f});
    b.Add(NoiseBurst{1.35, 0.002f, 0.0f, 0.3f, 0.2f, FilterKind::Bandpass, 8500.0f, 0.0f, 1.0f});
    co_yield SynthJob::Pause{};
    // Three falling groups of four, each starting one chord note lower than the last, then a
    // closing C. The loop below counts to 13, so its bound must change with this list.
    const int sparkle[] = {96, 91, 88, 84, 91, 88, 84, 79, 88, 84, 79, 76, 84};
    for (int i = 0; i < 13; ++i) {
        Bell(b, 1.45 + i * 0.075, Note(sparkle[i]), 0.07f, 0.18f);
        if (i == 6)
            co_yield SynthJob::Pause{};
    }
    // The last chord is held to 2.55 s and released by 2.85 s, so the fade from 3.0 s touches only
    // the remaining tails.
    co_return Finish(b, 0.85f, 0.5);
}

SynthJob SoundEffects::Lose(int rate, uint64_t seed) {
    SynthBuffer b(rate, 2.3, seed);
    // "Wah, wah, wah, waaah": a muted horn sliding down by semitones.
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Tone t;
        t.start = i * 0.45;
        // Notes start every 0.45 s, so 0.34 leaves a short breath between them. The last is held
        // from 1.35 to 2.1 s, which is just where the closing fade begins.
        t.hold = last ? 0.75 : 0.34;
        t.frequency = Note(notes[i]);
        // The final note sags by about half a semitone, from roughly 330 to 320 Hz, while the
        // others keep their pitch.
        t.endFrequency = last ? Note(notes[i]) * 0.97f : 0.0f;
        t.gain = 0.3f;
        t.wave = Wave::Saw;
        t.detuneCents = 6.0f;
        t.envelope = {0.06f, 0.25f, 0.5f, 0.12f};
        t.cutoff = 350.0f;
        t.cutoffEnvelope = 1400.0f;
        t.vibratoHz = last ? 6.0f : 0.0f;
        t.vibratoCents = 40.0f;
        b.Add(t);
    }
    co_return Finish(b, 0.8f, 0.2);
}

SynthJob SoundEffects::CoinCount(double seconds, int ticks, int rate, uint64_t seed) {
    SynthBuffer b(rate, seconds, seed);
    // The closing ding needs room to ring: 0.4 s in a clip longer than a second, 0.15 s otherwise.
    // The length must therefore be above 0.15 s for the ding to fall after the start.
    const double dingAt = seconds - (seconds > 1.0 ? 0.4 : 0.15);
    // Ticks fill 92% of the time before the ding, leaving a small gap ahead of it. For 2 s and 20
    // ticks the ding is at 1.6 s, the spacing 0.0736 s and the last tick near 1.4 s.
    const double spacing = dingAt * 0.92 / ticks;
    static constexpr int kScale[] = {0, 2, 4, 7, 9};  // pentatonic: every step sounds right
    for (int i = 0; i < ticks; ++i) {
        // Multiplying before the integer division spreads degrees 0 to 9 evenly: with 20 ticks
        // each degree sounds twice, and tick 19 gives 9, which is note 84 + 12 + 9 = 105. Fewer
        // than ten ticks skip degrees but still climb.
        const int degree = i * 10 / ticks;  // two octaves over the count
        const float hz = Note(84 + 12 * (degree / 5) + kScale[degree % 5]);
        const double t = i * spacing;
        b.Add(Ping{t, hz, 0, 0, 0.03f, 0.3f});
        b.Add(Ping{t, hz * 1.5f, 0, 0, 0.018f, 0.16f});
        b.Add(
            NoiseBurst{t, 0.0005f, 0.0f, 0.004f, 0.2f, FilterKind::Highpass, 6000.0f, 0.0f, 0.7f});
    }
    // The decay shrinks along with the room left after the ding, so a short clip is not cut off
    // mid-ring.
    Bell(b, dingAt, Note(100), 0.3f, seconds > 1.0 ? 0.14f : 0.06f);
    Bell(b, dingAt, Note(96), 0.2f, seconds > 1.0 ? 0.14f : 0.06f);
    co_return Finish(b, 0.8f, 0.05);
}

SynthJob SoundEffects::Purchase(int rate, uint64_t seed) {
    SynthBuffer b(rate, 0.9, seed);
    // "Ka": the drawer.
    b.Add(NoiseBurst{0.0, 0.0005f, 0.0f, 0.02f, 0.5f, FilterKind::Bandpass, 3500.0f, 0.0f, 2.0f});
    b.Add(Ping{0.0, 3100.0f, 0, 0, 0.03f, 0.15f});
    b.Add(Ping{0.0, 4300.0f, 0, 0, 0.03f, 0.1f});
    b.Add(Ping{0.0, 180.0f, 0, 0, 0.05f, 0.3f});
    // "Ching": two bright bells and a shimmer of coins.
    Bell(b, 0.07, Note(95), 0.35f, 0.25f);
    Bell(b, 0.07, Note(100), 0.3f, 0.25f);
    // Six coins from 0.09 to 0.315 s, each at a random pitch between 3000 and 6000 Hz; the seed
    // fixes which ones.
    for (int i = 0; i < 6; ++i)
        b.Add(Ping{0.09 + 0.045 * i, 3000.0f + 3000.0f * b.noise().Unit(), 0, 0, 0.03f, 0.07f});
    co_return Finish(b, 0.85f, 0.15);
}

SynthJob SoundEffects::Click(int variant, int rate, uint64_t seed) {
    SynthBuffer b(rate, variant == 2 ? 0.08 : 0.07, seed);
    switch (variant) {
        case 0:  // tick
            b.Add(Ping{0.0, 1700.0f, 0, 0, 0.006f, 0.6f});
            b.Add(NoiseBurst{0.0, 0.0003f, 0.0f, 0.002f, 0.3f, FilterKind::Bandpass, 4000.0f, 0.0f,
                             1.0f});
            break;
        case 1:  // pop
            b.Add(Ping{0.0, 900.0f, 280.0f, 0.03f, 0.015f, 0.7f});
            break;
        case 2: {  // blip
            Tone t;
            // The blip is held 0.035 s and released over 0.02 s, so it is over before the 0.01 s
            // fade at the end of its slightly longer buffer.
            t.hold = 0.035;
            t.frequency = 1250.0f;
            t.endFrequency = 1650.0f;
            t.gain = 0.5f;
            t.wave = Wave::Triangle;
            t.envelope = {0.002f, 0.02f, 0.6f, 0.02f};
            b.Add(t);
            break;
        }
        default:  // wooden tock
            b.Add(Ping{0.0, 680.0f, 0, 0, 0.018f, 0.5f});
            b.Add(Ping{0.0, 1130.0f, 0, 0, 0.012f, 0.3f});
            b.Add(NoiseBurst{0.0, 0.0003f, 0.0f, 0.003f, 0.2f, FilterKind::Lowpass, 1500.0f, 0.0f,
                             0.7f});
            break;
    }
    co_return Finish(b, 0.7f, 0.01);
}

SynthJob SoundEffects::ColorChange(int rate, uint64_t seed) {
    SynthBuffer b(rate, 0.75, seed);
    // A spray can's hiss, then the new paint shines.
    b.Add(
        NoiseBurst{0.0, 0.03f, 0.35f, 0.08f, 0.35f, FilterKind::Highpass, 2500.0f, 4500.0f, 0.7f});
    b.Add(NoiseBurst{0.0, 0.03f, 0.35f, 0.08f, 0.2f, FilterKind::Bandpass, 6000.0f, 0.0f, 1.0f});
    // The three bells spell a rising E major chord, starting while the hiss still sounds so that
    // the shine grows out of the spray.
    Bell(b, 0.1, Note(88), 0.12f, 0.15f);
    Bell(b, 0.2, Note(92), 0.12f, 0.15f);
    Bell(b, 0.3, Note(95), 0.14f, 0.2f);
    co_return Finish(b, 0.75f, 0.1);
}

SynthJob SoundEffects::DecalChange(int rate, uint64_t seed) {
    SynthBuffer b(rate, 0.5, seed);
    // The sticker peels off its backing, slaps on, and a little blip says done.
    b.Add(NoiseBurst{0.0, 0.01f, 0.1f, 0.03f, 0.4f, FilterKind::Bandpass, 800.0f, 4000.0f, 2.0f});
    b.Add(NoiseBurst{0.16, 0.001f, 0.0f, 0.02f, 0.6f, FilterKind::Lowpass, 1200.0f, 0.0f, 0.7f});
    // A low knock at the same instant as the noise gives the slap some body.
    b.Add(Ping{0.16, 220.0f, 0, 0, 0.04f, 0.35f});
    // Two notes a fourth apart, rising, read as a confirmation.
    b.Add(Ping{0.22, Note(88), 0, 0, 0.04f, 0.2f});
    b.Add(Ping{0.28, Note(93), 0, 0, 0.05f, 0.2f});
    co_return Finish(b, 0.8f, 0.08);
}

SynthJob SoundEffects::RimChange(int rate, uint64_t seed) {
    SynthBuffer b(rate, 0.8, seed);
    // A wheel wrench ratchets, then the new rim rings as it seats.
    for (int i = 0; i < 5; ++i) {
        b.Add(Ping{i * 0.04, 2400.0f, 0, 0, 0.005f, 0.3f});
        b.Add(NoiseBurst{i * 0.04, 0.0003f, 0.0f, 0.003f, 0.25f, FilterKind::Highpass, 5000.0f,
                         0.0f, 0.7f});
    }
    // The partials lie at about 2.65, 4.11 and 6.35 times the lowest, far from whole multiples, so
    // the ear hears struck metal rather than a note. The higher ones die sooner, as in a real rim.
    b.Add(Ping{0.22, 523.0f, 0, 0, 0.25f, 0.35f});
    b.Add(Ping{0.22, 1387.0f, 0, 0, 0.15f, 0.25f});
    b.Add(Ping{0.22, 2150.0f, 0, 0, 0.1f, 0.18f});
    b.Add(Ping{0.22, 3320.0f, 0, 0, 0.06f, 0.12f});
    b.Add(NoiseBurst{0.22, 0.0005f, 0.0f, 0.015f, 0.4f, FilterKind::Bandpass, 2000.0f, 0.0f, 1.0f});
    co_return Finish(b, 0.8f, 0.15);
}

namespace {

// The sensors' pitch: 1100 whole cycles in the tone's half-second loop.
constexpr float kSensorHz = 2200.0f;

}  // namespace

SynthJob SoundEffects::SensorBeep(int rate, uint64_t seed) {
    SynthBuffer b(rate, 0.09, seed);
    Tone t;
    t.hold = 0.065;
    t.frequency = kSensorHz;
    t.gain = 0.45f;
    t.envelope = {0.004f, 0.01f, 0.9f, 0.012f};
    b.Add(t);
    // The tone is released by 0.077 s, inside the 0.09 s buffer, so the clip ends in silence and
    // needs no fade.
    co_return Finish(b, 0.6f, 0.0);
}

SynthJob SoundEffects::SensorTone(int rate, uint64_t seed) {
    constexpr double kLoop = 0.5;
    SynthBuffer b(rate, kLoop, seed, true);
    Tone t;
    t.hold = kLoop;
    t.frequency = kSensorHz;
    // Gain, pitch and final peak match SensorBeep, so going from beeps to the steady tone changes
    // neither note nor loudness.
    t.gain = 0.45f;
    t.envelope = {0.0f, 1.0f, 1.0f, 0.0f};
    b.Add(t);
    co_return Finish(b, 0.6f, 0.0);
}

}  // namespace content
