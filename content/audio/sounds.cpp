/*
 * Ties each clip name to the recipe that synthesizes it. One static table holds name, flags and
 * maker, and lookups, name lists and loop queries all read that table, so a row added there shows
 * up in each of them. Start finds the row and calls its maker with the fixed rate and a seed
 * hashed from the name. Build and Frames both run that job to its end, one for the samples and the
 * other only for their count. Get skips this path and asks the engine's SoundBank, which keeps
 * clips between calls.
 */
#include "content/audio/sounds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "content/audio/music_composer.h"
#include "content/audio/sound_bank.h"
#include "content/audio/sound_effects.h"
#include "content/audio/synth_buffer.h"

namespace content {

namespace {

using Maker = std::function<SynthJob(int rate, uint64_t seed)>;

// Arguments are matched by position, so bpm and root are easy to swap unnoticed. MusicStyle fields
// not assigned here keep their defaults.
MusicStyle Track(uint64_t seed, float bpm, int root, bool minor, std::vector<int> progression,
                 int bars, MusicStyle::Comp comp, MusicStyle::Groove groove, Wave lead,
                 Wave chordWave, float leadCutoff, bool sevenths = false, float swing = 0.0f) {
    MusicStyle s;
    s.seed = seed;
    s.bpm = bpm;
    s.rootMidi = root;
    s.minor = minor;
    s.progression = std::move(progression);
    s.bars = bars;
    s.comp = comp;
    s.groove = groove;
    s.lead = lead;
    s.chordWave = chordWave;
    s.leadCutoff = leadCutoff;
    s.sevenths = sevenths;
    s.swing = swing;
    return s;
}

// The style is captured by value because the Track() result passed in is a temporary that is gone
// before the maker runs. The name-based seed is ignored: a track's randomness comes from
// style.seed, so renaming a track does not change its notes.
Maker Music(MusicStyle style) {
    return [style](int rate, uint64_t) { return MusicComposer::Start(style, rate); };
}

// The name is a view of a string literal, so views copied out of the table stay valid for the
// whole run.
struct Entry {
    std::string_view name;
    bool loop;    // played with `loop` set
    bool garage;  // heard in the garage, so made first by the prebuild
    Maker make;
};

// Built on first use and const afterwards, so the Entry pointers handed out by Lookup never
// dangle. Row order matters: Names() returns it as is, and PrebuildOrder() keeps it within each
// group.
const std::vector<Entry>& Catalogue() {
    using C = MusicStyle::Comp;
    using G = MusicStyle::Groove;
    static const std::vector<Entry> entries = {
        {"EngineLoop", true, false, SoundEffects::EngineLoop},
        {"DoorOpen", false, false, SoundEffects::DoorOpen},
        {"DoorClose", false, false, SoundEffects::DoorClose},
        {"GameWin0", false, false,
         [](int r, uint64_t s) { return SoundEffects::GameWin(0, r, s); }},
        {"GameWin1", false, false,
         [](int r, uint64_t s) { return SoundEffects::GameWin(1, r, s); }},
        {"GameWin2", false, false,
         [](int r, uint64_t s) { return SoundEffects::GameWin(2, r, s); }},
        {"WinCelebartion", false, false, SoundEffects::Celebration},
        {"LoseAudio", false, false, SoundEffects::Lose},
        {"CoinCountShort", false, false,
         [](int r, uint64_t s) { return SoundEffects::CoinCount(0.6, 6, r, s); }},
        {"CoinCountLong", false, true,
         [](int r, uint64_t s) { return SoundEffects::CoinCount(2.5, 26, r, s); }},
        {"Purchase", false, true, SoundEffects::Purchase},
        {"Click0", false, true, [](int r, uint64_t s) { return SoundEffects::Click(0, r, s); }},
        {"Click1", false, true, [](int r, uint64_t s) { return SoundEffects::Click(1, r, s); }},
        {"Click2", false, true, [](int r, uint64_t s) { return SoundEffects::Click(2, r, s); }},
        {"Click3", false, true, [](int r, uint64_t s) { return SoundEffects::Click(3, r, s); }},
        {"ColorChange", false, true, SoundEffects::ColorChange},
        {"DecalChange", false, true, SoundEffects::DecalChange},
        {"RimChange", false, true, SoundEffects::RimChange},
        {"SensorBeep", false, false, SoundEffects::SensorBeep},
        {"SensorTone", true, false, SoundEffects::SensorTone},
        // C major, driving: I–V–vi–IV, 16 bars at 120 (32 s).
        {"Track0", true, false,
         Music(Track(11, 120.0f, 48, false, {0, 4, 5, 3}, 16, C::Stabs, G::Drive, Wave::Pulse,
                     Wave::Triangle, 3200.0f))},
        // A minor, moody half-time: i–VI–III–VII, 12 bars at 100 (28.8 s).
        {"Track1", true, false,
         Music(Track(23, 100.0f, 45, true, {0, 5, 2, 6}, 12, C::Pad, G::HalfTime, Wave::Saw,
                     Wave::Saw, 2200.0f))},
        // F major, bouncy: I–vi–ii–V with arpeggios, 20 bars at 136 (35.3 s).
        {"Track2", true, false,
         Music(Track(37, 136.0f, 53, false, {0, 5, 1, 4}, 20, C::Arpeggio, G::Bounce, Wave::Square,
                     Wave::Triangle, 2800.0f))},
        // E-flat major, laid back with swing and seventh chords, 12 bars at 84 (34.3 s).
        {"GarageMusic", true, true,
         Music(Track(51, 84.0f, 51, false, {0, 5, 1, 4}, 12, C::Pad, G::Brushes, Wave::Triangle,
                     Wave::Triangle, 2400.0f, true, 0.33f))},
    };
    return entries;
}

// An exact, case-sensitive match, so odd spellings in the table must be kept by callers. With
// duplicate names the first row would win.
const Entry* Lookup(std::string_view name) {
    for (const Entry& e : Catalogue())
        if (e.name == name)
            return &e;
    return nullptr;
}

// FNV-1a of the name: each clip's noise is seeded by its own name, so a clip is the same
// whatever was made before it.
uint64_t SeedOf(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) {
        // The cast keeps a char above 127 from being sign-extended, which would make the seed
        // depend on whether the platform's char is signed.
        h ^= uint8_t(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

SynthJob Sounds::Start(std::string_view name) {
    const Entry* e = Lookup(name);
    if (!e)
        return {};
    return e->make(kSampleRate, SeedOf(name));
}

engine::ClipRef Sounds::Wrap(std::string_view name, std::vector<float> samples) {
    return engine::AudioClip::FromFloat(std::string(name), kSampleRate, 1, std::move(samples));
}

std::size_t Sounds::Frames(std::string_view name) {
    // The guard must exist before the job is started, because a SynthBuffer looks for it once, in
    // its constructor.
    const SynthBuffer::DryRun dry;
    SynthJob job = Start(name);
    if (!job.valid())
        return 0;
    // The returned samples are empty in a dry run and are dropped; the length arrives through the
    // guard when the buffer is taken.
    job.Finish();
    return dry.frames();
}

engine::ClipRef Sounds::LengthOnly(std::string_view name) {
    // A buffer is at least one sample long, so 0 is free to mean an unknown name.
    const std::size_t frames = Frames(name);
    if (frames == 0)
        return nullptr;
    return engine::AudioClip::LengthOnly(std::string(name), kSampleRate, 1, frames);
}

engine::ClipRef Sounds::Build(std::string_view name) {
    SynthJob job = Start(name);
    if (!job.valid())
        return nullptr;
    return Wrap(name, job.Finish());
}

engine::ClipRef Sounds::Get(engine::Engine& engine, std::string_view name) {
    return SoundBank::Of(engine).Get(name);
}

const std::vector<std::string_view>& Sounds::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Entry& e : Catalogue())
            out.push_back(e.name);
        return out;
    }();
    return names;
}

// Two passes over the table, garage rows first. CoinCountLong therefore leads although it is tenth
// in the table, GarageMusic closes the first group and EngineLoop follows it. SoundPrebuilder
// keeps an index into this list across frames, so the order must stay fixed during a run.
const std::vector<std::string_view>& Sounds::PrebuildOrder() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const bool garage : {true, false})
            for (const Entry& e : Catalogue())
                if (e.garage == garage)
                    out.push_back(e.name);
        return out;
    }();
    return names;
}

bool Sounds::IsLoop(std::string_view name) {
    const Entry* e = Lookup(name);
    // An unknown name counts as not looping.
    return e && e->loop;
}

}  // namespace content
