#pragma once
// What the Audio service asks of the thing that makes sound. The service keeps every
// source's state itself (playing, paused, time into the clip) on the frame clock, so the
// game and the console see the same thing whichever backend runs; a backend only renders
// what it is told, once per frame after the game's logic ran (Audio::EndFrame).
//
// A voice is one source: the service gives it an id when the source is created and
// releases it when the source is gone. Calls for one voice come in a sensible order
// (Start before Pause/Resume/Stop/Update), but Stop/Pause may come for a voice that
// already went quiet on its own. Main thread only.

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;

// How a voice is heard. Values arrive already clamped by the service.
struct VoiceSettings {
    float volume = 1.0f;  // 0..1: the source's volume × master volume, 0 when muted
    float pitch = 1.0f;   // playback speed factor (AudioSource::kMinPitch..kMaxPitch)
    bool loop = false;    // start over at the end instead of going quiet
    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Short name for logs and the console: "silent", "mixer".
    virtual std::string_view name() const = 0;

    // Plays `clip` on `voice` from its start, cutting off whatever the voice played.
    virtual void Start(VoiceId voice, const ClipRef& clip, const VoiceSettings& settings) = 0;
    virtual void Pause(VoiceId voice) = 0;
    // Continues a paused voice where it was.
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // New volume, pitch or loop flag for a voice that is playing or paused.
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    // The voice's source is gone: stop it and forget the voice.
    virtual void Release(VoiceId voice) = 0;
    // A hint that `clip` will be played: a backend may get it ready ahead of its first
    // Start (off the frame). Default: nothing.
    virtual void Prepare(const ClipRef& /*clip*/) {}
};

}  // namespace engine
