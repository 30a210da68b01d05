#pragma once
// Every clip of the game by name: sound effects, jingles and music, all synthesized in
// code (22050 Hz mono floats). Clips are kept for the rest of the run in the shared
// SoundBank, which the splash fills ahead of use a slice per frame (the garage's clips
// first, see PrebuildOrder); a clip asked for before that is made at once, with the same
// samples. Making all of them takes about 0.2 s in a release build, most of it the music.
//
// Names (exactly as the game's components ask for them):
//   EngineLoop                    0.5 s loop, the vehicle raises its pitch with the revs
//   DoorOpen, DoorClose
//   GameWin0, GameWin1, GameWin2  level-complete jingles
//   WinCelebartion                the big win fanfare
//   LoseAudio                     level failed
//   CoinCountShort, CoinCountLong the reward counter, 0.6 s and 2.5 s
//   Purchase
//   Click0 … Click3               menu buttons
//   ColorChange, DecalChange, RimChange   the garage's customization
//   SensorBeep, SensorTone        the parking sensors: a beep, and a 0.5 s loop of its pitch
//   Track0, Track1, Track2        driving music, 20–40 s loops in different keys/tempos
//   GarageMusic                   the garage's loop
// Main thread only.

#include <string_view>
#include <vector>

#include "content/audio/synth_job.h"
#include "engine/audio/audio_clip.h"

namespace engine {
class Engine;
}

namespace content {

class Sounds {
  public:
    static constexpr int kSampleRate = 22050;  // Hz, every clip

    // The clip named `name` from the engine's SoundBank: prebuilt, or made now when the
    // prebuild has not got to it; null (and a log line) for an unknown name.
    static engine::ClipRef Get(engine::Engine& engine, std::string_view name);
    // A freshly made clip, bypassing every bank (tests compare two makings); null when the
    // name is unknown.
    static engine::ClipRef Build(std::string_view name);
    // The making of clip `name` as a job to run a slice at a time (see synth_job.h); an
    // empty job (valid() false) when the name is unknown. Wrap() its samples into the clip.
    static SynthJob Start(std::string_view name);
    static engine::ClipRef Wrap(std::string_view name, std::vector<float> samples);
    // The clip's length in samples, found by running its making dry (no sample is made);
    // 0 when the name is unknown.
    static std::size_t Frames(std::string_view name);
    // A clip of the right length with no samples in it (see AudioClip::LengthOnly); null
    // when the name is unknown.
    static engine::ClipRef LengthOnly(std::string_view name);
    // Every name Get() knows, in the order of the list above.
    static const std::vector<std::string_view>& Names();
    // The same names in the order the prebuild makes them: the garage's clips (its music,
    // clicks, shop and customization sounds), then the rest, each group in list order.
    static const std::vector<std::string_view>& PrebuildOrder();
    // Whether the clip is meant to be played with `loop` set (engine loop, music).
    static bool IsLoop(std::string_view name);
};

}  // namespace content
