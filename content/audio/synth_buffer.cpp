/*
 * Draws tones, pings and noise bursts into one mono sample buffer. Each sound is computed sample
 * by sample from its start time and summed into the buffer by Put, so sounds overlap freely.
 * Normalize and FadeOut work on what has been drawn so far and belong after the drawing, with Take
 * last because it moves the samples out. The noise generator is shared by all bursts of a buffer,
 * so changing their order or length changes the later ones. While a DryRun guard is active on the
 * thread, new buffers hold no samples, drawing returns at once and Take only reports the length.
 */
#include "content/audio/synth_buffer.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Removes the step discontinuity of a naive saw/square (polyBLEP), which would otherwise
// fold back as harsh aliasing at 22 kHz.
double PolyBlep(double t, double dt) {
    // Here t is the phase in cycles and dt the phase gained per sample, so only the samples within
    // one step of the jump are changed. At t = 0 the result is -1, which turns the saw's -1 into
    // 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects phase in 0..1. The triangle goes uncorrected because it has corners but no jumps.
double Oscillator(Wave wave, double phase, double dt, float pulseWidth) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square:
        case Wave::Pulse: {
            const double pw = wave == Wave::Square ? 0.5 : double(pulseWidth);
            double v = phase < pw ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // Moves the falling edge at pw to phase 0 so the same correction fits it. With pw 0.25
            // and phase 0.25 this gives 1.0, wrapped to 0, and the raw -1 becomes 0.
            const double shifted = phase + 1.0 - pw;
            v -= PolyBlep(shifted >= 1.0 ? shifted - 1.0 : shifted, dt);
            return v;
        }
    }
    return 0.0;
}

// A note's envelope, one sample at a time (the decay is a running product, not exp()).
class EnvelopeRun {
  public:
    // The lower limits on release and decay prevent a division by zero. A decay of 0 makes
    // decayStep_ 0, so the level drops to sustain one sample after the peak.
    EnvelopeRun(const Envelope& e, double hold, double rate)
        : attack_(std::max(0.0, double(e.attack) * rate)),
          attackStep_(attack_ > 0.0 ? 1.0 / attack_ : 0.0),
          hold_(int64_t(hold * rate)),
          releaseStep_(1.0 / std::max(1.0, double(e.release) * rate)),
          sustain_(e.sustain),
          decayTerm_(1.0 - e.sustain),
          decayStep_(std::exp(-1.0 / std::max(1e-6, double(e.decay) * rate))) {}

    float Next() {
        const int64_t i = i_++;
        if (i < hold_) {
            if (double(i) < attack_)
                level_ = double(i) * attackStep_;
            else {
                // The term starts at 1 - sustain and shrinks only from here on, so the first
                // sample after the attack is exactly 1 whatever the attack's length.
                level_ = sustain_ + decayTerm_;
                decayTerm_ *= decayStep_;
            }
            return float(level_);
        }
        // The release starts from the last held level, so a note let go during its attack falls
        // from there without a jump. The fall is squared: halfway through, a quarter of the level
        // is left. A hold shorter than one sample leaves level_ at 0 and the note silent.
        const double x = double(i - hold_) * releaseStep_;
        return x >= 1.0 ? 0.0f : float(level_ * (1.0 - x) * (1.0 - x));
    }

  private:
    double attack_;       // samples
    double attackStep_;   // level gained per sample of attack
    int64_t hold_;        // samples until the let-go
    double releaseStep_;  // share of the release per sample
    double sustain_;      // level
    double decayTerm_;    // level above sustain, shrinking
    double decayStep_;    // per-sample factor of decayTerm_
    double level_ = 0;    // last level while held
    int64_t i_ = 0;       // samples produced
};

// A sine by rotating a unit vector: no sin() per sample. Frequency changes apply at once.
class Rotor {
  public:
    void SetFrequency(double hz, double rate) {
        // Only the turn per sample changes; the vector keeps its angle, so a new pitch carries on
        // from the current phase without a click.
        const double w = kTwoPi * hz / rate;
        cw_ = std::cos(w);
        sw_ = std::sin(w);
        // Keep the vector on the unit circle despite rounding.
        const double k = 1.0 / std::sqrt(c_ * c_ + s_ * s_);
        c_ *= k;
        s_ *= k;
    }
    double Next() {
        const double out = s_;
        // Kept in a local because the next line still needs the old c_.
        const double c = c_ * cw_ - s_ * sw_;
        s_ = s_ * cw_ + c_ * sw_;
        c_ = c;
        return out;
    }

  private:
    double c_ = 1.0, s_ = 0.0;    // the vector; s_ is the output
    double cw_ = 1.0, sw_ = 0.0;  // one sample's turn
};

// Pitch, glide and vibrato are worked out once per this many samples.
constexpr int64_t kControlBlock = 16;

// Zero-delay state-variable filter: stable at every cutoff below half the sample rate.
class Svf {
  public:
    void Set(double cutoff, double q, double rate) {
        // The tangent below grows without bound towards half the sample rate, hence the cap:
        // 9922.5 Hz at 22050 Hz. The integrators are left alone, so the cutoff can be moved in the
        // middle of a sound.
        const double fc = std::clamp(cutoff, 10.0, 0.45 * rate);
        g_ = std::tan(kPi * fc / rate);
        k_ = 1.0 / std::max(0.5, q);
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    double Run(double x, FilterKind kind) {
        // Solves both integrators for this sample in closed form, then advances their state. v1 is
        // the band-pass and v2 the low-pass output; the high-pass is what remains of the input.
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (kind) {
            case FilterKind::Lowpass:
                return v2;
            case FilterKind::Highpass:
                return x - k_ * v1 - v2;
            case FilterKind::Bandpass:
                return v1;
        }
        return v2;
    }

  private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;  // coefficients for the cutoff and Q
    double ic1_ = 0, ic2_ = 0;                         // the two integrators' state
};

}  // namespace

namespace {
// One pointer per thread, so a guard does not affect buffers made on other threads.
thread_local SynthBuffer::DryRun* tDryRun = nullptr;
}  // namespace

// Remembers the guard it replaces, so guards can nest as long as they are destroyed in reverse
// order.
SynthBuffer::DryRun::DryRun() : outer_(tDryRun) {
    tDryRun = this;
}

SynthBuffer::DryRun::~DryRun() {
    tDryRun = outer_;
}

// The dry-run guard is picked up here and kept for the buffer's life. size_ holds the intended
// length even when samples_ stays empty, and both it and dry_ must be declared before samples_,
// whose initializer reads them. 0.5 s at 22050 Hz gives 11025 samples.
SynthBuffer::SynthBuffer(int sampleRate, double seconds, uint64_t seed, bool wrap)
    : rate_(sampleRate),
      size_(std::size_t(std::max(1.0, std::round(seconds * sampleRate)))),
      dry_(tDryRun),
      wrap_(wrap),
      samples_(dry_ ? 0 : size_, 0.0f),
      noise_(seed) {}

std::vector<float> SynthBuffer::Take() {
    // The guard must still be alive at this point. Each Take overwrites the count, so the last
    // buffer taken decides it.
    if (dry_)
        dry_->frames_ = size_;
    return std::move(samples_);
}

void SynthBuffer::Put(int64_t index, float value) {
    if (dry_)
        return;
    const auto n = int64_t(samples_.size());
    // Without wrap, whatever lies outside the buffer is cut off. With wrap, a tail past the end
    // continues at the start, which lets a loop join itself.
    if (index < 0 || index >= n) {
        if (!wrap_)
            return;
        // The % of a negative index is negative in C++, hence the second step: -3 in a buffer of
        // 10 becomes -3, then 7.
        index = ((index % n) + n) % n;
    }
    samples_[std::size_t(index)] += value;
}

void SynthBuffer::Add(const Tone& tone) {
    if (dry_)
        return;
    const double rate = rate_;
    const int64_t first = IndexOf(tone.start);
    const auto count = int64_t((tone.hold + tone.envelope.release) * rate);
    const bool glide = tone.endFrequency > 0.0f && tone.hold > 0.0;
    const bool sweep = tone.cutoff > 0.0f && tone.cutoffEnvelope != 0.0f;
    // 0 doubles as the sign that there is no second oscillator; 1200 cents would give 2.0, an
    // octave up.
    const double detune = tone.detuneCents != 0.0f ? std::pow(2.0, tone.detuneCents / 1200.0) : 0.0;
    // Turns cents into a frequency share by a linear approximation, close enough for small depths:
    // 50 cents give 0.0289, where the exact ratio is 1.0293.
    const double vibratoDepth = std::log(2.0) * tone.vibratoCents / 1200.0;
    EnvelopeRun envelope(tone.envelope, tone.hold, rate);
    Svf lowpass;
    if (tone.cutoff > 0.0f)
        lowpass.Set(tone.cutoff, 0.707, rate);
    Rotor sine, sine2;
    // The second phase starts a quarter cycle ahead, so two detuned non-sine waves do not begin in
    // step.
    double phase = 0.0, phase2 = 0.25, dt = 0.0, dt2 = 0.0;
    float env = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        if (i % kControlBlock == 0) {
            const double t = double(i) / rate;
            double f = tone.frequency;
            // Glides by equal ratios, as pitch is heard: 200 to 100 Hz passes 141 Hz halfway. The
            // end pitch is reached when the hold ends and kept through the release. The start
            // frequency must not be 0.
            if (glide)
                f *= std::pow(double(tone.endFrequency) / tone.frequency,
                              std::min(1.0, t / tone.hold));
            if (tone.vibratoHz > 0.0f)
                f *= 1.0 + vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
            // At most half a cycle per sample, so a single subtraction below is enough to keep the
            // phase under 1.
            dt = std::min(0.5, f / rate);
            dt2 = std::min(0.5, dt * detune);
            if (tone.wave == Wave::Sine) {
                sine.SetFrequency(f, rate);
                sine2.SetFrequency(f * detune, rate);
            }
            if (sweep) {
                // Uses the envelope of the previous sample, which is 0 at the start, so the sweep
                // sets out from the plain cutoff.
                lowpass.Set(tone.cutoff + tone.cutoffEnvelope * env, 0.707, rate);
            }
        }
        double v = tone.wave == Wave::Sine ? sine.Next()
                                           : Oscillator(tone.wave, phase, dt, tone.pulseWidth);
        phase += dt;
        if (phase >= 1.0)
            phase -= 1.0;
        if (detune > 0.0) {
            // The average keeps two oscillators within the range of one.
            v = 0.5 * (v + (tone.wave == Wave::Sine
                                ? sine2.Next()
                                : Oscillator(tone.wave, phase2, dt2, tone.pulseWidth)));
            phase2 += dt2;
            if (phase2 >= 1.0)
                phase2 -= 1.0;
        }
        env = envelope.Next();
        if (tone.cutoff > 0.0f)
            v = lowpass.Run(v, FilterKind::Lowpass);
        Put(first + i, float(v) * env * tone.gain);
    }
}

void SynthBuffer::Add(const Ping& ping) {
    if (dry_)
        return;
    const double rate = rate_;
    const int64_t first = IndexOf(ping.start);
    // After six decay times the level is e^-6, about 0.25% of the start, low enough to stop
    // without a click. A decay of 0 draws nothing.
    const auto count = int64_t(double(ping.decay) * 6.0 * rate);
    const bool glide = ping.endFrequency > 0.0f && ping.glide > 0.0f;
    const double fall = std::exp(-1.0 / (double(ping.decay) * rate));
    const double riseSamples = 0.001 * rate;  // a 1 ms rise keeps the onset from clicking
    Rotor sine;
    sine.SetFrequency(ping.frequency, rate);
    double level = ping.gain;
    for (int64_t i = 0; i < count; ++i) {
        if (glide && i % kControlBlock == 0) {
            const double t = double(i) / rate;
            sine.SetFrequency(ping.frequency * std::pow(double(ping.endFrequency) / ping.frequency,
                                                        std::min(1.0, t / ping.glide)),
                              rate);
        }
        const double rise = std::min(1.0, double(i) / riseSamples);
        Put(first + i, float(sine.Next() * level * rise));
        level *= fall;
    }
}

void SynthBuffer::Add(const NoiseBurst& b) {
    if (dry_)
        return;
    const double rate = rate_;
    const int64_t first = IndexOf(b.start);
    const double length = double(b.attack) + b.hold + 6.0 * double(b.release);
    const auto count = int64_t(length * rate);
    // At least one sample, since the rise divides by it.
    const auto attack = std::max<int64_t>(1, int64_t(double(b.attack) * rate));
    const auto held = attack + int64_t(double(b.hold) * rate);
    const double fall = std::exp(-1.0 / std::max(1.0, double(b.release) * rate));
    const bool sweep = b.endCutoff > 0.0f;
    Svf svf;
    svf.Set(b.cutoff, b.resonance, rate);
    double env = 1.0;
    for (int64_t i = 0; i < count; ++i) {
        if (sweep && i % kControlBlock == 0) {
            // The sweep spans the whole burst including its tail, again by equal ratios: 2200 to
            // 1400 Hz passes about 1755 Hz halfway.
            const double u = std::min(1.0, double(i) / double(count));
            svf.Set(b.cutoff * std::pow(double(b.endCutoff) / b.cutoff, u), b.resonance, rate);
        }
        double level;
        if (i < attack)
            level = double(i) / double(attack);
        else if (i < held)
            level = 1.0;
        else
            level = (env *= fall);
        // Noise is drawn even for samples that Put drops, so a burst cut off by the buffer's end
        // uses up as much of the generator as a full one.
        Put(first + i, float(svf.Run(noise_.Next(), b.filter) * level) * b.gain);
    }
}

// A sine falling from 140 to 45 Hz makes the thump, and a very short low-passed noise burst adds
// the beater's click.
void SynthBuffer::AddKick(double start, float gain) {
    if (dry_)
        return;
    Add(Ping{start, 140.0f, 45.0f, 0.07f, 0.1f, gain});
    Add(NoiseBurst{start, 0.0005f, 0.0f, 0.004f, gain * 0.4f, FilterKind::Lowpass, 2500.0f, 0.0f,
                   0.7f});
}

// Band-passed noise gives the rattle and a short ping near 200 Hz the drum's body.
void SynthBuffer::AddSnare(double start, float gain) {
    if (dry_)
        return;
    Add(NoiseBurst{start, 0.001f, 0.0f, 0.06f, gain * 1.6f, FilterKind::Bandpass, 2200.0f, 1400.0f,
                   0.8f});
    Add(Ping{start, 200.0f, 170.0f, 0.03f, 0.045f, gain * 0.7f});
}

// Open and closed hats differ only in how long the noise rings.
void SynthBuffer::AddHat(double start, float gain, bool open) {
    if (dry_)
        return;
    Add(NoiseBurst{start, 0.0005f, 0.0f, open ? 0.09f : 0.018f, gain * 2.0f, FilterKind::Highpass,
                   7000.0f, 0.0f, 0.9f});
}

// Copies sample for sample without resampling, so both buffers need the same rate. Anything
// delayed past the end is cut or wrapped by Put.
void SynthBuffer::Mix(const SynthBuffer& other, float gain, double delaySeconds) {
    if (dry_)
        return;
    const int64_t offset = IndexOf(delaySeconds);
    for (std::size_t i = 0; i < other.samples_.size(); ++i)
        Put(int64_t(i) + offset, other.samples_[i] * gain);
}

void SynthBuffer::Normalize(float peak) {
    if (dry_)
        return;
    float top = 0.0f;
    for (float s : samples_)
        top = std::max(top, std::fabs(s));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (top <= 0.0f)
        return;
    // Scales up as well as down: a top of 2.5 with a peak of 0.8 multiplies by 0.32.
    const float k = peak / top;
    for (float& s : samples_)
        s *= k;
}

void SynthBuffer::FadeOut(double seconds) {
    if (dry_)
        return;
    const auto n = int64_t(samples_.size());
    // A fade longer than the buffer is shortened to cover all of it. Over 4 samples the factors
    // are 1, 0.75, 0.5 and 0.25, so the last sample is quiet but not zero.
    const int64_t len = std::min<int64_t>(n, int64_t(seconds * rate_));
    for (int64_t i = 0; i < len; ++i)
        samples_[std::size_t(n - len + i)] *= float(len - i) / float(len);
}

}  // namespace content
