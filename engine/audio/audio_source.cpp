/*
 * Keeps the playback state and clock of one source without making any sound itself. The game's
 * calls set the state, Advance moves the position on by real time, and the service registered with
 * in OnCreate or Play is what drives Advance. Because the clip field is public and can be swapped
 * without a call, queries go through state(), which compares it with the clip last started, and
 * Settle later makes that stop real.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void AudioSource::Play() {
    if (created_ && !audio_)  // the service came after this source was created
        if (Audio* audio = engine().Find<Audio>())
            audio->Register(*this);
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: '" + gameObject().name() +
                     "' cannot play: its source is disabled or its object inactive");
        Stop();
        return;
    }
    if (!clip) {
        Log::Warning("audio: '" + gameObject().name() + "' was asked to play with no clip");
        Stop();
        return;
    }
    state_ = State::Playing;
    current_ = clip;
    positionNanos_ = 0;
    // Restarting the same clip leaves state and clip unchanged, so only this counter shows that a
    // new start happened.
    ++startSerial_;
    if (played_.size() == kPlayedKept)
        played_.erase(played_.begin());
    played_.push_back(clip->name());
}

void AudioSource::Pause() {
    // Tests state() and not state_, so a source whose clip was swapped cannot be paused.
    if (state() == State::Playing)
        state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state() == State::Paused)
        state_ = State::Playing;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    positionNanos_ = 0;
}

float AudioSource::time() const {
    if (state() == State::Stopped)
        return 0.0f;
    return float(double(positionNanos_) / 1e9);
}

std::vector<std::string> AudioSource::TakePlayed() {
    return std::exchange(played_, {});
}

AudioSource::State AudioSource::state() const {
    return (state_ != State::Stopped && clip != current_) ? State::Stopped : state_;
}

void AudioSource::Settle() {
    if (state_ != State::Stopped && clip != current_)
        Stop();
}

void AudioSource::Advance(int64_t realNanos) {
    Settle();
    if (state_ != State::Playing)
        return;
    // std::clamp lets NaN through, so a pitch that is not finite is replaced by 1 first.
    const float speed = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, kMinPitch, kMaxPitch);
    positionNanos_ += std::llround(double(realNanos) * double(speed));
    const int64_t length = current_->lengthNanos();
    if (positionNanos_ < length)
        return;
    if (loop)
        positionNanos_ %= length;
    else
        Stop();
}

void AudioSource::Detach() {
    audio_ = nullptr;
    voice_ = 0;
}

void AudioSource::OnCreate() {
    created_ = true;
    if (Audio* audio = engine().Find<Audio>())
        audio->Register(*this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (audio_)
        audio_->Unregister(*this);
}

}  // namespace engine
