/*
 * Records what each voice was asked to do and plays nothing. Start creates or refreshes a voice's
 * entry and appends the clip name to a list that TakeStarted empties; the other calls ignore ids
 * that have no entry. Sounding and paused are never both set, and a stopped voice has neither.
 */
#include "engine/audio/silent_audio_backend.h"

#include <utility>

namespace engine {

void SilentAudioBackend::Start(VoiceId voice, const ClipRef& clip, const VoiceSettings& settings) {
    Voice& v = voices_[voice];
    v.clip = clip;
    v.settings = settings;
    v.sounding = true;
    v.paused = false;
    // A start without a clip is logged as an empty name, so the list still has one entry per
    // start.
    v.started.push_back(clip ? clip->name() : std::string());
}

void SilentAudioBackend::Pause(VoiceId voice) {
    // Only a sounding voice can pause, so Resume cannot revive a stopped one.
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.sounding) {
        it->second.sounding = false;
        it->second.paused = true;
    }
}

void SilentAudioBackend::Resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.paused) {
        it->second.sounding = true;
        it->second.paused = false;
    }
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.sounding = false;
        it->second.paused = false;
    }
}

void SilentAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.settings = settings;
}

void SilentAudioBackend::Release(VoiceId voice) {
    // Also discards start names not yet taken.
    voices_.erase(voice);
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    // Points into the map, so it must not be used once the voice is released.
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<std::string> SilentAudioBackend::TakeStarted(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return {};
    return std::exchange(it->second.started, {});
}

std::size_t SilentAudioBackend::soundingCount() const {
    std::size_t n = 0;
    for (const auto& [id, v] : voices_)
        n += v.sounding ? 1 : 0;
    return n;
}

}  // namespace engine
