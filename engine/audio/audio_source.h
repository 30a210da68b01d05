#pragma once
// A sound player on a scene object: the door's open/close sounds, the vehicle's engine
// loop, the menu's music. Content code fills the public fields; game code calls Play().
//
// States: stopped, playing, paused.
//   Play()     starts `clip` from its beginning, whatever the state (a clip that was
//              playing or paused is cut off). Play() with no clip, or on a source that is
//              disabled or on an inactive object, logs a warning and only stops.
//   Pause()    playing → paused, keeping the position. Otherwise nothing.
//   UnPause()  paused → playing from where it paused. Otherwise nothing.
//   Stop()     → stopped; the position goes back to 0.
// A source plays the clip it holds: giving it another clip while it plays or is paused
// stops it (Play() then starts the new one).
//
// Clock: the position advances with REAL time × pitch at the start of every frame
// (Audio::BeginFrame), so the game's time scale (0.01 while paused) never slows sounds.
// A clip played in frame N has advanced by the real time of frames N+1 … N+k after k
// frames; a non-looping clip stops by itself once its length has been covered, a looping
// one starts over. The position only advances while an Audio service is provided.
//
// Lifetime: a source joins the Audio service when it is created (OnCreate), or at its
// first Play() when the service was provided later, and leaves it when its object is
// destroyed or its scene unloads; disabling the source or
// deactivating its object stops it. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
  public:
    // Pitch is clamped to this range when heard and when the clock advances.
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 4.0f;
    // Play() records kept for TakePlayed(); older ones are dropped.
    static constexpr std::size_t kPlayedKept = 32;

    ClipRef clip;         // the clip Play() starts; default none
    float volume = 1.0f;  // 0..1 (clamped when heard); default 1
    bool loop = false;    // start over at the end; read every frame; default false
    float pitch = 1.0f;   // playback speed factor (the engine loop follows the revs),
                          // kMinPitch..kMaxPitch; default 1

    void Play();
    void Pause();
    void UnPause();
    void Stop();

    bool isPlaying() const { return state() == State::Playing; }
    bool isPaused() const { return state() == State::Paused; }
    // Seconds into the clip (0 when stopped).
    float time() const;

    // Names of the clips started by Play() since the last call, oldest first.
    std::vector<std::string> TakePlayed();
    // The voice this source has in the Audio service; 0 before it joined or after it left.
    VoiceId voice() const { return voice_; }

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Audio;
    enum class State { Stopped, Playing, Paused };

    // The state as the game sees it (a swapped clip reads as stopped).
    State state() const;
    // Audio use: drops a swapped clip's state; advances a playing source by `realNanos`.
    void Settle();
    void Advance(int64_t realNanos);
    // Audio use: the service is going away before the source.
    void Detach();

    State state_ = State::Stopped;     // as last set by a call or the clock
    ClipRef current_;                  // the clip the last Play() started; default none
    int64_t positionNanos_ = 0;        // into current_, ns of clip time; 0 when stopped
    uint64_t startSerial_ = 0;         // counts Play() starts (the service diffs it)
    std::vector<std::string> played_;  // clip names started since TakePlayed, oldest first
    Audio* audio_ = nullptr;           // the service it joined; null before/after
    bool created_ = false;             // OnCreate ran (it may join a service on Play())
    VoiceId voice_ = 0;                // its voice in that service; 0 when none
};

}  // namespace engine
