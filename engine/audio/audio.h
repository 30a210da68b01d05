#pragma once
// The audio service and engine module: keeps every AudioSource of the live scenes, runs
// their clocks on real time, and forwards what they do to a backend.
//
// Frame hooks (see engine_module.h):
//   BeginFrame()  every playing source advances by the frame's real time × its pitch;
//                 non-looping clips that reached their end stop (AudioSource::time()).
//   EndFrame()    after the frame's logic and removals: what changed since the last frame
//                 goes to the backend (starts, pauses, resumes, stops, new volume/pitch/
//                 loop), and the voices of removed sources are released.
// So a Play() anywhere in a frame is heard from the end of that frame, and a source whose
// object was destroyed is silent from the end of the frame of the Destroy() call.
//
// The console's `audio` command reads TakeReport(): every source with its state and the
// clips it started since the previous report. Those records are kept here, not in the
// backend, so the windowed game answers exactly as a headless run does. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine_module.h"
#include "engine/core/life_token.h"

namespace engine {

class Engine;

// One line of the console's `audio` answer.
struct AudioSourceReport {
    std::string object;               // name of the source's object
    std::string clip;                 // name of the clip it holds; empty when none
    float volume = 1.0f;              // the source's volume field, 0..1
    bool playing = false;             // AudioSource::isPlaying()
    bool paused = false;              // AudioSource::isPaused()
    bool loop = false;                // the source's loop field
    float pitch = 1.0f;               // the source's pitch field
    float time = 0.0f;                // seconds into the clip
    std::vector<std::string> played;  // clips started since the last report, oldest first
    bool removed = false;             // its object is gone (listed once, for `played`)
};

class Audio : public EngineModule {
  public:
    // `backend` null gives a SilentAudioBackend.
    Audio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Provides an Audio service to `engine` (which keeps it) and adds it as a module. Call
    // before the scenes whose sources should join it are built.
    static Audio& Install(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);

    AudioBackend& backend() const { return *backend_; }
    // Tells the backend that `clip` will be played (see AudioBackend::Prepare).
    void Prepare(const ClipRef& clip) { backend_->Prepare(clip); }

    // Muting silences every voice; the sources go on as before. Default: not muted.
    bool muted() const { return muted_; }
    void SetMuted(bool muted) { muted_ = muted; }
    // Master volume 0..1 (clamped), applied on top of each source's. Default 1.
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // Sources of the live scenes, in the order they were created.
    std::vector<AudioSource*> Sources() const;
    // Every source's state, and what each started since the last call (see the top).
    // Sources removed since the last call that had started clips come first, once, with
    // `removed` set; then the live ones in creation order.
    std::vector<AudioSourceReport> TakeReport();

    void BeginFrame() override;
    void EndFrame() override;

  private:
    friend class AudioSource;
    enum class Sent { Stopped, Playing, Paused };
    struct Entry {
        Ref<AudioSource> source;    // null once the component is gone
        VoiceId voice = 0;          // its voice id (never 0)
        uint64_t sentSerial = 0;    // the source's Play() count the backend last saw
        Sent sent = Sent::Stopped;  // the state the backend last saw
        VoiceSettings settings;     // what the backend last saw
    };
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Sync(Entry& entry);
    VoiceSettings SettingsOf(const AudioSource& source) const;

    Engine& engine_;                          // whose real clock the sources follow
    std::unique_ptr<AudioBackend> backend_;   // never null (silent by default)
    std::vector<Entry> entries_;              // creation order
    std::vector<AudioSourceReport> removed_;  // gone sources with untaken `played`
    VoiceId nextVoice_ = 1;                   // ids handed out, from 1
    int64_t lastRealNanos_ = 0;               // real clock at the last BeginFrame, ns
    float masterVolume_ = 1.0f;               // 0..1
    bool muted_ = false;                      // default: sound on
};

}  // namespace engine
