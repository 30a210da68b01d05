#pragma once
// The backend of the windowed game: SDL_mixer, one mixer channel per voice.
//
// Opening: starts SDL's audio subsystem and the mixer (44.1 kHz, 16-bit, stereo asked;
// the device may change rate and channel count). When no sound device opens, as on a
// machine without a sound card where ALSA refuses, it falls back to SDL's "dummy"
// driver, which plays nothing but runs the mixer in real time. Only one mixer backend can
// be open at a time (SDL_mixer is process-wide).
//
// Clips: each clip is converted once to the device format (16-bit, the device's rate and
// channel count; linear interpolation between the clip's frames) by DeviceSamples, which
// is far quicker than SDL's own converter for the long music tracks, and handed to
// SDL_mixer as is; the samples and the chunk are kept until the backend closes. Prepare
// converts on a worker thread ahead of the first Start, which then only takes the result
// (waiting for it if it is not done yet).
//
// Pitch: every channel carries a small resampling effect that reads the voice's chunk at
// `pitch` frames per output frame (linear interpolation), so the engine loop follows the
// revs smoothly. The channel itself loops forever; the effect loops or goes quiet at the
// clip's end as the voice says, and the Audio service stops the voice when its source's
// clock reaches the end.
//
// Call order: destroy the backend (the engine holding the Audio service) before SDL_Quit.

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
  public:
    // Opens the sound device. `driver`: an SDL audio driver to insist on ("dummy" in
    // tests); empty lets SDL choose and falls back to "dummy". Null, with a log line, when
    // not even the dummy driver opens or another mixer backend is open.
    static std::unique_ptr<MixerAudioBackend> Open(std::string_view driver = {});
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view name() const override { return "mixer"; }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy" …).
    const std::string& driverName() const { return driver_; }
    // Device rate (Hz) and channel count as opened.
    int deviceRate() const { return deviceRate_; }
    int deviceChannels() const { return deviceChannels_; }
    // Mixer channels that are playing or paused now.
    int busyChannels() const;

    void Start(VoiceId voice, const ClipRef& clip, const VoiceSettings& settings) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Release(VoiceId voice) override;
    void Prepare(const ClipRef& clip) override;

    struct Voice;  // one channel's playback state (shared with the mixing thread)

    // `clip` as 16-bit interleaved samples at `rate` Hz with `channels` channels: linear
    // interpolation between frames, a mono clip fed to every channel, a stereo clip's
    // left and right to the first two (and the left to any further ones; mixed down for a
    // mono device). Samples beyond -1..1 are held at the limits.
    static std::vector<int16_t> DeviceSamples(const AudioClip& clip, int rate, int channels);

  private:
    MixerAudioBackend() = default;
    Mix_Chunk* ChunkOf(const ClipRef& clip);
    Voice& VoiceFor(VoiceId voice);
    void Halt(Voice& voice);

    struct CachedChunk {
        ClipRef clip;                  // keeps the clip alive while its chunk exists
        std::vector<int16_t> samples;  // the chunk's device-format samples (it does not own them)
        Mix_Chunk* chunk = nullptr;    // over `samples`; null when loading failed
    };
    std::string driver_;      // SDL audio driver name
    int deviceRate_ = 0;      // Hz
    int deviceChannels_ = 0;  // 1, 2, …
    int subsystemInits_ = 0;  // SDL_InitSubSystem calls to undo
    std::unordered_map<const AudioClip*, CachedChunk> chunks_;
    // Conversions under way on worker threads (see Prepare), by clip; each keeps its clip
    // alive. Only the main thread touches the map.
    struct Conversion {
        ClipRef clip;
        std::future<std::vector<int16_t>> samples;
    };
    std::unordered_map<const AudioClip*, Conversion> converting_;
    std::unordered_map<VoiceId, std::unique_ptr<Voice>> voices_;
    std::vector<int> freeChannels_;  // channels of released voices
    int channelCount_ = 0;           // mixer channels allocated
};

}  // namespace engine
