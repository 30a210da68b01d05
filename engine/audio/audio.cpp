/*
 * Pairs each audio source with a backend voice and the state last sent for it, and turns
 * differences into backend calls. Register and Unregister add and drop entries. BeginFrame moves
 * the sources' clocks on by real time, and EndFrame compares each source with its entry and sends
 * what changed. TakeReport gathers the current state and drains the lists of started clips.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

int64_t RealNanos(const Time& time) {
    return std::llround(time.unscaledTime() * double(Time::kNanosPerSecond));
}

AudioSourceReport ReportOf(AudioSource& s) {
    AudioSourceReport r;
    r.object = s.gameObject().name();
    r.clip = s.clip ? s.clip->name() : std::string();
    r.volume = s.volume;
    r.playing = s.isPlaying();
    r.paused = s.isPaused();
    r.loop = s.loop;
    r.pitch = s.pitch;
    r.time = s.time();
    return r;
}

}  // namespace

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()),
      lastRealNanos_(RealNanos(engine.time())) {}

Audio::~Audio() {
    for (Entry& e : entries_) {
        if (AudioSource* s = e.source.get())
            s->Detach();
        // The voice is released even when its source is already gone, since the entry alone holds
        // the id needed for it.
        backend_->Release(e.voice);
    }
}

Audio& Audio::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    Audio& audio = engine.Provide<Audio>(std::make_unique<Audio>(engine, std::move(backend)));
    engine.AddModule(audio);
    return audio;
}

void Audio::SetMasterVolume(float volume) {
    // NaN would pass through std::clamp unchanged, so a non-finite value falls back to full
    // volume; a source's own non-finite volume counts as 0 instead.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void Audio::Register(AudioSource& source) {
    if (source.audio_ == this)
        return;
    Entry e;
    e.source = Ref<AudioSource>(&source);
    e.voice = nextVoice_++;
    source.audio_ = this;
    source.voice_ = e.voice;
    entries_.push_back(std::move(e));
}

void Audio::Unregister(AudioSource& source) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.source.get() == &source; });
    if (it == entries_.end())
        return;
    backend_->Release(it->voice);
    // The report is taken before Detach, and kept only if clips were started since the last one.
    AudioSourceReport r = ReportOf(source);
    r.played = source.TakePlayed();
    r.removed = true;
    if (!r.played.empty())
        removed_.push_back(std::move(r));
    source.Detach();
    entries_.erase(it);
}

std::vector<AudioSource*> Audio::Sources() const {
    std::vector<AudioSource*> out;
    for (const Entry& e : entries_)
        if (AudioSource* s = e.source.get(); s && s->gameObject().scene().live())
            out.push_back(s);
    return out;
}

std::vector<AudioSourceReport> Audio::TakeReport() {
    std::vector<AudioSourceReport> out = std::exchange(removed_, {});
    for (AudioSource* s : Sources()) {
        AudioSourceReport r = ReportOf(*s);
        r.played = s->TakePlayed();
        out.push_back(std::move(r));
    }
    return out;
}

void Audio::BeginFrame() {
    const int64_t now = RealNanos(engine_.time());
    const int64_t delta = std::max<int64_t>(0, now - lastRealNanos_);
    lastRealNanos_ = now;
    for (Entry& e : entries_)
        if (AudioSource* s = e.source.get())
            s->Advance(delta);
}

void Audio::EndFrame() {
    // Sources whose component went without OnDestroy (never expected, but cheap to cover).
    std::erase_if(entries_, [&](const Entry& e) {
        // Dead entries must go before the loop below, because Sync dereferences the reference
        // unchecked.
        if (e.source)
            return false;
        backend_->Release(e.voice);
        return true;
    });
    for (Entry& e : entries_)
        Sync(e);
}

VoiceSettings Audio::SettingsOf(const AudioSource& s) const {
    VoiceSettings v;
    const float volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    // A source at 0.5 under a master volume of 0.5 is sent as 0.25.
    v.volume = muted_ ? 0.0f : volume * masterVolume_;
    v.pitch = std::clamp(std::isfinite(s.pitch) ? s.pitch : 1.0f, AudioSource::kMinPitch,
                         AudioSource::kMaxPitch);
    v.loop = s.loop;
    return v;
}

void Audio::Sync(Entry& e) {
    AudioSource& s = *e.source;
    s.Settle();
    const Sent now = s.state_ == AudioSource::State::Playing  ? Sent::Playing
                     : s.state_ == AudioSource::State::Paused ? Sent::Paused
                                                              : Sent::Stopped;
    const VoiceSettings settings = SettingsOf(s);
    // The serial, not the state, reveals a restart: a playing source played again is still
    // Playing. Several plays within one frame collapse into one Start with the latest clip, and a
    // play followed by a pause sends Start, then Pause.
    if (now != Sent::Stopped && s.startSerial_ != e.sentSerial) {
        backend_->Start(e.voice, s.current_, settings);
        if (now == Sent::Paused)
            backend_->Pause(e.voice);
    } else if (now != e.sent) {
        if (now == Sent::Stopped)
            backend_->Stop(e.voice);
        else if (now == Sent::Paused)
            backend_->Pause(e.voice);
        else
            backend_->Resume(e.voice);
    }
    // Skipped right after a Start, which already carried the settings; the serials still differ
    // then, so this test must come before sentSerial is updated.
    if (now != Sent::Stopped && e.sentSerial == s.startSerial_ && settings != e.settings)
        backend_->Update(e.voice, settings);
    // Stored for a stopped source too, so a clip started and stopped within one frame never
    // reaches the backend.
    e.sentSerial = s.startSerial_;
    e.sent = now;
    e.settings = settings;
}

}  // namespace engine
