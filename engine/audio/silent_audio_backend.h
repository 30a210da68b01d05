#pragma once
// The backend of tests and headless runs: plays nothing and keeps what it was told, per
// voice. Source positions need no clock here: the Audio service advances every source on
// real frame time for every backend alike.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    // What one voice was last told.
    struct Voice {
        ClipRef clip;                      // the clip of the last Start; default none
        VoiceSettings settings;            // as of the last Start or Update
        bool sounding = false;             // started and neither stopped nor paused since
        bool paused = false;               // paused since the last Start/Resume
        std::vector<std::string> started;  // clip names of Starts not yet taken, oldest first
    };

    std::string_view name() const override { return "silent"; }
    void Start(VoiceId voice, const ClipRef& clip, const VoiceSettings& settings) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Release(VoiceId voice) override;

    // The voice, or null when it was never started or has been released.
    const Voice* Find(VoiceId voice) const;
    // Names of the clips started on `voice` since the last call, oldest first.
    std::vector<std::string> TakeStarted(VoiceId voice);
    // Voices that are sounding now.
    std::size_t soundingCount() const;

  private:
    std::unordered_map<VoiceId, Voice> voices_;  // started and not released
};

}  // namespace engine
