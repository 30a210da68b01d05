#include "content/audio/music_composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <utility>

namespace content {

namespace {

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

// Seconds of oscillator output drawn per slice when a bar's chords are split over several
// (a detuned note counts twice): about 1.5 ms in a release build. A pad bar is 15–25 s.
constexpr double kChordSecondsPerSlice = 8.0;

float MidiHz(int midi) {
    return 440.0f * float(std::pow(2.0, (midi - 69) / 12.0));
}

// A melody note, in eighths from the start of its phrase.
struct Note {
    int slot = 0;    // start, eighths
    int length = 1;  // eighths
    int degree = 0;  // scale index above the tonic of the lead's octave (7 = an octave up)
};

// One-bar rhythms (start, length in eighths), pleasant to sing over a steady beat.
const std::vector<std::vector<std::pair<int, int>>>& Rhythms() {
    static const std::vector<std::vector<std::pair<int, int>>> r = {
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}}, {{0, 1}, {1, 1}, {2, 2}, {4, 3}, {7, 1}},
        {{0, 3}, {3, 1}, {4, 4}},         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
        {{0, 2}, {2, 1}, {3, 3}, {6, 2}}, {{1, 1}, {2, 2}, {4, 1}, {5, 3}},
        {{0, 3}, {3, 3}, {6, 2}},
    };
    return r;
}

// Endings of a phrase: one long note, or a long note with a pick-up into the next bar.
const std::vector<std::vector<std::pair<int, int>>>& Endings() {
    static const std::vector<std::vector<std::pair<int, int>>> r = {
        {{0, 6}},
        {{0, 4}, {6, 2}},
        {{0, 2}, {2, 6}},
    };
    return r;
}

class Composer {
  public:
    Composer(const MusicStyle& style, int rate)
        : s_(style),
          scale_(style.minor ? kMinor : kMajor),
          beat_(60.0 / style.bpm),
          cycleBars_(CycleBars(style)),
          cycleSamples_(std::llround(cycleBars_ * 4.0 * beat_ * rate)),
          band_(rate, double(cycleSamples_) / rate, style.seed * 0x9E3779B97F4A7C15ull + 7, true),
          pick_(style.seed) {}

    // The loop, drawn a slice at a time (see synth_job.h): a bar's bass and chords (a
    // pad's chords over two or three slices), its drums, a phrase of the tune, a pass of
    // mixing. The buffers are megabytes to clear, so each is made in a slice with little
    // else in it: the band's here, the mix's and the tune's after the band is drawn.
    static SynthJob Make(MusicStyle style, int rate) {
        Composer c(style, rate);
        co_yield SynthJob::Pause{};
        // Bass, chords and drums repeat with the chord progression: one cycle is drawn
        // (its tails wrapping round, as they would ring into the next cycle) and laid
        // end to end.
        for (int bar = 0; bar < c.cycleBars_; ++bar) {
            c.Bass(bar);
            c.Chords(bar);
            while (!c.AddChordTones(kChordSecondsPerSlice))
                co_yield SynthJob::Pause{};
            co_yield SynthJob::Pause{};
            c.Drums(bar);
            co_yield SynthJob::Pause{};
        }
        const int cycles = c.s_.bars / c.cycleBars_;
        const double seconds = double(c.cycleSamples_) * cycles / rate;
        SynthBuffer& out = c.out_.emplace(rate, seconds, 0, true);
        for (int k = 0; k < cycles; ++k)
            out.Mix(c.band_, 1.0f, double(k * c.cycleSamples_) / rate);
        co_yield SynthJob::Pause{};
        c.lead_.emplace(rate, seconds, c.s_.seed + 1, true);
        co_yield SynthJob::Pause{};
        for (int first = 0; first + 4 <= c.s_.bars; first += 4) {
            c.MelodyPhrase(first);
            co_yield SynthJob::Pause{};
        }
        // The tune, and a quiet echo of it a dotted eighth later to widen it.
        out.Mix(*c.lead_, 1.0f);
        out.Mix(*c.lead_, 0.3f, c.beat_ * 0.75);
        co_yield SynthJob::Pause{};
        out.Normalize(0.85f);
        co_return out.Take();
    }

  private:
    // Bars after which the accompaniment repeats: the progression's length and the drum
    // patterns' four bars; the whole track when its bars do not divide by that.
    static int CycleBars(const MusicStyle& style) {
        const int cycle = std::lcm(int(style.progression.size()), 4);
        return style.bars % cycle == 0 ? cycle : style.bars;
    }

    // MIDI note of scale index `degree` above `base` (the tonic of some octave).
    int Pitch(int base, int degree) const {
        const int octave = int(std::floor(degree / 7.0));
        const int step = degree - 7 * octave;
        return base + 12 * octave + scale_[std::size_t(step)];
    }
    int ChordDegree(int bar) const {
        return s_.progression[std::size_t(bar) % s_.progression.size()];
    }
    double BarStart(int bar) const { return bar * 4.0 * beat_; }
    // Start of eighth `slot` of `bar`, with swing on the off-beats.
    double Eighth(int bar, int slot) const {
        const double late = (slot % 2 == 1) ? s_.swing * beat_ * 0.5 : 0.0;
        return BarStart(bar) + slot * beat_ * 0.5 + late;
    }

    void Bass(int bar) {
        const int root = Pitch(s_.rootMidi - 12, ChordDegree(bar));
        const int fifth = Pitch(s_.rootMidi - 12, ChordDegree(bar) + 4);
        const int next = Pitch(s_.rootMidi - 12, ChordDegree(bar + 1));
        auto note = [&](int slot, int eighths, int midi, float gain) {
            Tone t;
            t.start = Eighth(bar, slot);
            t.hold = eighths * beat_ * 0.5 * 0.85;
            t.frequency = MidiHz(midi);
            t.gain = gain;
            t.wave = Wave::Saw;
            t.envelope = {0.004f, 0.18f, 0.55f, 0.05f};
            t.cutoff = 420.0f;
            t.cutoffEnvelope = 500.0f;
            band_.Add(t);
        };
        switch (s_.groove) {
            case MusicStyle::Groove::Drive:
                for (int e = 0; e < 8; ++e)
                    note(e, 1, e == 7 ? root + 12 : root, e % 2 ? 0.24f : 0.3f);
                break;
            case MusicStyle::Groove::HalfTime:
                note(0, 3, root, 0.34f);
                note(3, 1, fifth, 0.26f);
                note(4, 3, root, 0.3f);
                note(7, 1, next - 1 == root ? root : next - 1, 0.22f);
                break;
            case MusicStyle::Groove::Bounce:
                note(0, 2, root, 0.32f);
                note(3, 1, root + 12, 0.24f);
                note(4, 2, fifth, 0.28f);
                note(6, 1, root, 0.24f);
                note(7, 1, next + (next > root ? -1 : 1), 0.22f);
                break;
            case MusicStyle::Groove::Brushes: {
                const int third = Pitch(s_.rootMidi - 12, ChordDegree(bar) + 2);
                const int walk[4] = {root, third, fifth, next + (next > fifth ? -1 : 1)};
                for (int q = 0; q < 4; ++q)
                    note(q * 2, 2, walk[q], q == 0 ? 0.32f : 0.26f);
                break;
            }
        }
    }

    // The bar's chord as MIDI notes in the octave window above the tonic, close voiced.
    std::vector<int> ChordNotes(int bar) const {
        const int degree = ChordDegree(bar);
        std::vector<int> notes;
        const int count = s_.sevenths ? 4 : 3;
        for (int k = 0; k < count; ++k) {
            int midi = Pitch(s_.rootMidi + 12, degree + 2 * k);
            const int low = s_.rootMidi + 7;
            while (midi > low + 12)
                midi -= 12;
            while (midi < low)
                midi += 12;
            notes.push_back(midi);
        }
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    // Writes the bar's chord notes to chordTones_, for AddChordTones to draw.
    void Chords(int bar) {
        chordTones_.clear();
        chordNext_ = 0;
        const std::vector<int> notes = ChordNotes(bar);
        switch (s_.comp) {
            case MusicStyle::Comp::Stabs:
                for (int beat = 0; beat < 4; ++beat)
                    for (int midi : notes) {
                        Tone t;
                        t.start = Eighth(bar, beat * 2 + 1);
                        t.hold = beat_ * 0.22;
                        t.frequency = MidiHz(midi);
                        t.gain = 0.09f;
                        t.wave = s_.chordWave;
                        t.envelope = {0.003f, 0.08f, 0.4f, 0.06f};
                        t.cutoff = 2600.0f;
                        chordTones_.push_back(t);
                    }
                break;
            case MusicStyle::Comp::Pad:
                for (int midi : notes) {
                    Tone t;
                    t.start = BarStart(bar);
                    t.hold = 4.0 * beat_ * 0.96;
                    t.frequency = MidiHz(midi);
                    t.gain = 0.07f;
                    t.wave = s_.chordWave;
                    t.detuneCents = 9.0f;
                    t.envelope = {0.25f, 0.8f, 0.75f, 0.35f};
                    t.cutoff = 1500.0f;
                    chordTones_.push_back(t);
                }
                break;
            case MusicStyle::Comp::Arpeggio: {
                static constexpr int kOrder[8] = {0, 1, 2, 3, 2, 1, 0, 1};
                for (int i = 0; i < 16; ++i) {
                    const int k = kOrder[i % 8] % int(notes.size());
                    const int midi =
                        notes[std::size_t(k)] + (kOrder[i % 8] >= int(notes.size()) ? 12 : 0);
                    Tone t;
                    t.start = BarStart(bar) + i * beat_ * 0.25;
                    t.hold = beat_ * 0.2;
                    t.frequency = MidiHz(midi);
                    t.gain = i % 4 == 0 ? 0.1f : 0.075f;
                    t.wave = s_.chordWave;
                    t.envelope = {0.002f, 0.09f, 0.25f, 0.08f};
                    t.cutoff = 2200.0f;
                    chordTones_.push_back(t);
                }
                break;
            }
        }
    }

    // Draws the written chord notes into the band, in order, until about `seconds` of
    // oscillator output are drawn (at least one note); true once every note is drawn.
    bool AddChordTones(double seconds) {
        double drawn = 0.0;
        while (chordNext_ < chordTones_.size() && drawn < seconds) {
            const Tone& t = chordTones_[chordNext_++];
            band_.Add(t);
            drawn += (t.hold + t.envelope.release) * (t.detuneCents != 0.0f ? 2.0 : 1.0);
        }
        return chordNext_ == chordTones_.size();
    }

    void Drums(int bar) {
        switch (s_.groove) {
            case MusicStyle::Groove::Drive:
                for (int e = 0; e < 8; ++e) {
                    if (e == 0 || e == 4 || (e == 5 && bar % 2 == 1))
                        band_.AddKick(Eighth(bar, e), 0.55f);
                    if (e == 2 || e == 6)
                        band_.AddSnare(Eighth(bar, e), 0.26f);
                    band_.AddHat(Eighth(bar, e), e % 2 ? 0.075f : 0.05f);
                }
                break;
            case MusicStyle::Groove::HalfTime:
                band_.AddKick(Eighth(bar, 0), 0.55f);
                band_.AddKick(Eighth(bar, 3), 0.4f);
                band_.AddSnare(Eighth(bar, 4), 0.28f);
                for (int e = 0; e < 8; ++e)
                    band_.AddHat(Eighth(bar, e), e % 2 ? 0.06f : 0.045f, e == 7 && bar % 4 == 3);
                break;
            case MusicStyle::Groove::Bounce:
                band_.AddKick(Eighth(bar, 0), 0.55f);
                band_.AddKick(Eighth(bar, 3), 0.42f);
                band_.AddKick(Eighth(bar, 4), 0.5f);
                band_.AddSnare(Eighth(bar, 2), 0.24f);
                band_.AddSnare(Eighth(bar, 6), 0.24f);
                for (int s = 0; s < 16; ++s)
                    band_.AddHat(BarStart(bar) + s * beat_ * 0.25, s % 2 ? 0.035f : 0.055f,
                                 s == 15);
                break;
            case MusicStyle::Groove::Brushes:
                band_.AddKick(Eighth(bar, 0), 0.35f);
                for (int q = 0; q < 4; ++q) {
                    // A brush: a soft, longer swish of noise.
                    band_.Add(NoiseBurst{Eighth(bar, q * 2), 0.02f, 0.0f, q % 2 ? 0.09f : 0.05f,
                                         q % 2 ? 0.16f : 0.08f, FilterKind::Bandpass, 3800.0f,
                                         2500.0f, 0.7f});
                    band_.AddHat(Eighth(bar, q * 2 + 1), 0.035f);
                }
                break;
        }
    }

    // Chord tone of `bar` nearest to `degree` (scale indices in the lead's octave).
    int NearestChordTone(int bar, int degree) const {
        const int root = ChordDegree(bar);
        int best = degree, bestDist = 99;
        for (int d = degree - 3; d <= degree + 3; ++d) {
            const int rel = ((d - root) % 7 + 7) % 7;
            const bool tone = rel == 0 || rel == 2 || rel == 4 || (s_.sevenths && rel == 6);
            if (tone && std::abs(d - degree) < bestDist) {
                best = d;
                bestDist = std::abs(d - degree);
            }
        }
        return best;
    }

    // Four bars of tune starting at `firstBar`, each bar's rhythm from the table.
    std::vector<Note> Phrase(int firstBar, int fromBar, std::vector<Note> keep, bool resolve) {
        int degree = keep.empty() ? NearestChordTone(firstBar, 4) : keep.back().degree;
        for (int b = fromBar; b < 4; ++b) {
            const int bar = firstBar + b;
            const bool last = b == 3;
            const auto& rhythm = last ? Endings()[std::size_t(pick_.Below(int(Endings().size())))]
                                      : Rhythms()[std::size_t(pick_.Below(int(Rhythms().size())))];
            for (std::size_t k = 0; k < rhythm.size(); ++k) {
                const auto [slot, length] = rhythm[k];
                const bool strong = slot == 0 || slot == 4;
                int step = pick_.Below(5) - 2;  // -2..2 scale steps
                if (step == 0 && pick_.Unit() < 0.6f)
                    step = degree > 6 ? -1 : 1;
                // Keep the tune in a singable range around the fifth above the tonic.
                if (degree + step > 11 || degree + step < 0)
                    step = -step;
                degree += step;
                if (strong)
                    degree = NearestChordTone(bar, degree);
                if (last && k + 1 == rhythm.size() && resolve)
                    degree = NearestChordTone(bar, degree < 3 ? 0 : 7);
                keep.push_back(Note{b * 8 + slot, length, std::clamp(degree, -2, 12)});
            }
        }
        return keep;
    }

    // The four bars of tune from `first` (a multiple of four), in the phrase order
    // A A' B A'' over and over.
    void MelodyPhrase(int first) {
        const int part = (first / 4) % 4;
        std::vector<Note> phrase;
        if (part == 0) {
            a_ = Phrase(first, 0, {}, false);
            phrase = a_;
        } else if (part == 2) {
            b_ = Phrase(first, 0, {}, false);
            phrase = b_;
        } else {
            // A again: its first half kept, a new second half (resolving home on A'').
            std::vector<Note> head;
            for (Note n : a_) {
                if (n.slot >= 16)
                    continue;
                if (n.slot % 4 == 0)  // strong beats follow this phrase's chords
                    n.degree = NearestChordTone(first + n.slot / 8, n.degree);
                head.push_back(n);
            }
            phrase = Phrase(first, 2, head, part == 3);
        }
        for (const Note& n : phrase)
            PlayLead(first, n);
    }

    void PlayLead(int firstBar, const Note& n) {
        const int bar = firstBar + n.slot / 8;
        Tone t;
        t.start = Eighth(bar, n.slot % 8);
        t.hold = n.length * beat_ * 0.5 * 0.9;
        t.frequency = MidiHz(Pitch(s_.rootMidi + 12, n.degree));
        t.gain = 0.2f;
        t.wave = s_.lead;
        t.pulseWidth = 0.3f;
        t.envelope = {0.012f, 0.25f, 0.6f, 0.09f};
        t.vibratoHz = n.length >= 3 ? 5.0f : 0.0f;
        t.vibratoCents = 14.0f;
        t.cutoff = s_.leadCutoff;
        lead_->Add(t);
    }

    const MusicStyle& s_;              // what to write
    std::array<int, 7> scale_;         // semitones of the key's steps above the tonic
    double beat_;                      // s per quarter note
    int cycleBars_;                    // bars of one accompaniment cycle
    int64_t cycleSamples_;             // samples of one cycle
    SynthBuffer band_;                 // one cycle of bass, chords and drums
    std::optional<SynthBuffer> lead_;  // the tune alone (mixed in twice: dry and echoed)
    std::optional<SynthBuffer> out_;   // the mix, a whole number of cycles long
    NoiseSource pick_;                 // the composer's choices, seeded by the style
    std::vector<Note> a_;              // the tune's A phrase, once written
    std::vector<Note> b_;              // its B phrase, once written
    std::vector<Tone> chordTones_;     // the current bar's chord notes, in drawing order
    std::size_t chordNext_ = 0;        // the first of them not drawn yet
};

}  // namespace

std::vector<float> MusicComposer::Render(const MusicStyle& style, int sampleRate) {
    return Start(style, sampleRate).Finish();
}

SynthJob MusicComposer::Start(MusicStyle style, int sampleRate) {
    return Composer::Make(std::move(style), sampleRate);
}

}  // namespace content
