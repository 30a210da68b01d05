/*
 * Plays voices through SDL_mixer. Start converts or fetches the clip's device-format chunk, fills
 * in the Voice and starts its channel, where the Resample effect then overwrites each buffer with
 * the clip read at the voice's pitch. The main thread and the mixing thread share the Voice: pitch
 * and loop are atomics that may change during play, while the other fields are written only when
 * the effect is off the channel. Halt ensures that, so it comes before refilling a Voice,
 * destroying it or freeing its samples.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {

struct MixerAudioBackend::Voice {
    int channel = -1;                  // mixer channel, for the voice's whole life
    const int16_t* samples = nullptr;  // the chunk's device-format frames; null when idle
    uint32_t frames = 0;               // frames in `samples`
    int channels = 2;                  // samples per frame (the device's channel count)
    std::atomic<float> pitch{1.0f};    // frames read per frame written
    std::atomic<bool> loop{false};     // wrap at the end instead of going quiet
    double head = 0.0;                 // read position in frames; mixing thread only while
                                       // the effect is registered
};

namespace {

// Only one mixer backend at a time: SDL_mixer keeps a single device for the process, so
// this guard is the process's too (a second Open fails while the first backend lives).
bool gMixerOpen = false;

// The channel effect: writes the voice's clip read at `pitch` over the channel's buffer.
void SDLCALL Resample(int /*channel*/, void* stream, int len, void* udata) {
    auto* v = static_cast<MixerAudioBackend::Voice*>(udata);
    auto* out = static_cast<int16_t*>(stream);
    const int ch = v->channels;
    // len counts bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const int outFrames = len / int(sizeof(int16_t) * std::size_t(ch));
    if (!v->samples || v->frames == 0) {
        std::memset(stream, 0, std::size_t(len));
        return;
    }
    // Pitch and loop are read once per buffer, so a change made by Update is heard from the next
    // buffer on. Relaxed order is enough because no other data is published through them.
    const double step = double(v->pitch.load(std::memory_order_relaxed));
    const bool loop = v->loop.load(std::memory_order_relaxed);
    const double frames = double(v->frames);
    double head = v->head;
    for (int i = 0; i < outFrames; ++i) {
        if (head >= frames) {
            // Without looping the rest of the buffer is silenced. The head stays past the end, so
            // later buffers are silent too until the voice is halted or set to loop.
            if (!loop) {
                std::memset(out + std::ptrdiff_t(i) * ch, 0,
                            std::size_t(outFrames - i) * std::size_t(ch) * sizeof(int16_t));
                break;
            }
            // Keeps the fraction and the overshoot, so the loop has no jump in timing: head 101.5
            // in a 100-frame clip becomes 1.5.
            head = std::fmod(head, frames);
        }
        const auto i0 = uint32_t(head);
        const double frac = head - double(i0);
        uint32_t i1 = i0 + 1;
        // The last frame has no successor. A looping voice blends into frame 0 to join the ends,
        // any other holds the last frame.
        if (i1 >= v->frames)
            i1 = loop ? 0 : i0;
        const int16_t* a = v->samples + std::size_t(i0) * std::size_t(ch);
        const int16_t* b = v->samples + std::size_t(i1) * std::size_t(ch);
        // At head 2.25, samples 100 and 200 give 125. The result lies between its two neighbours,
        // so it fits 16 bits.
        for (int c = 0; c < ch; ++c)
            out[i * ch + c] = int16_t(std::lround(a[c] + (b[c] - a[c]) * frac));
        head += step;
    }
    // The next buffer goes on from here, fraction included, which avoids a click at the seam.
    v->head = head;
}

int MixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string_view driver) {
    if (gMixerOpen) {
        Log::Error("audio: a mixer backend is open already");
        return nullptr;
    }
    // From here on, returning null runs the destructor, which undoes just the steps that were
    // completed.
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    auto tryOpen = [&b]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // Stays counted only if the mixer opens as well, so a non-zero count also tells the
        // destructor that there is a device to close.
        ++b->subsystemInits_;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
            return true;
        // SDL reads the driver hint when the audio subsystem starts, so it is shut down again for
        // a second attempt to pick another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        --b->subsystemInits_;
        return false;
    };
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, std::string(driver).c_str(),
                                SDL_HINT_OVERRIDE);
    bool ok = tryOpen();
    if (!ok && driver != "dummy") {
        // SDL does not move on to another driver by itself once one refused the device.
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                     "): going on with the silent dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = tryOpen();
    }
    if (!ok) {
        Log::Error(std::string("audio: cannot open any sound device: ") + SDL_GetError());
        return nullptr;
    }
    gMixerOpen = true;

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* current = SDL_GetCurrentAudioDriver();
    b->driver_ = current ? current : "";
    b->deviceRate_ = rate;
    b->deviceChannels_ = channels;
    // DeviceSamples and Resample produce 16-bit samples only, so no other device format can be
    // used.
    if (format != AUDIO_S16SYS || channels < 1 || rate <= 0) {
        Log::Error("audio: the mixer opened in a sample format it cannot feed");
        return nullptr;  // the destructor closes the device again
    }
    b->channelCount_ = Mix_AllocateChannels(16);
    // Pushed in descending order because VoiceFor takes from the back: channel 0 is handed out
    // first.
    for (int c = b->channelCount_ - 1; c >= 0; --c)
        b->freeChannels_.push_back(c);
    Log::Info("audio: mixer open on the '" + b->driver_ + "' driver, " + std::to_string(rate) +
              " Hz, " + std::to_string(channels) + " channels");
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    const bool sdlUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (sdlUp) {
        // The effects hold raw pointers to the voices and their samples, so every channel is
        // halted before either is freed.
        for (auto& [id, v] : voices_)
            Halt(*v);
    }
    // Chunks go before the map is cleared, as they point into the sample vectors stored there.
    for (auto& [clip, cached] : chunks_)
        if (cached.chunk)
            Mix_FreeChunk(cached.chunk);
    chunks_.clear();
    converting_.clear();  // waits for conversions still under way
    voices_.clear();
    if (subsystemInits_ > 0) {
        Mix_CloseAudio();
        gMixerOpen = false;
    }
    for (; subsystemInits_ > 0; --subsystemInits_)
        if (SDL_WasInit(SDL_INIT_AUDIO))
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::busyChannels() const {
    // A voice past the end of a non-looping clip still counts, since its channel runs on silently
    // until it is halted.
    return Mix_Playing(-1);
}

std::vector<int16_t> MixerAudioBackend::DeviceSamples(const AudioClip& clip, int rate,
                                                      int channels) {
    SPOTON_ASSERT(rate > 0 && channels > 0, "the device format needs a rate and channels");
    const std::size_t in = clip.frameCount();
    const int clipChannels = clip.channels();
    // The clip's samples as floats: read in place for a float clip, widened once for a
    // 16-bit one.
    std::vector<float> widened;
    if (clip.format() == SampleFormat::Int16) {
        const std::vector<int16_t>& raw = clip.int16Samples();
        widened.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i)
            widened[i] = float(raw[i]) / 32768.0f;
    }
    const float* source =
        clip.format() == SampleFormat::Int16 ? widened.data() : clip.floatSamples().data();
    // Rounds up so the tail of the clip is kept: 3 frames at 48000 Hz become 2.76 at 44100 Hz,
    // hence 3.
    const std::size_t out = std::max<std::size_t>(
        1, std::size_t((double(in) * rate + clip.sampleRate() - 1) / clip.sampleRate()));
    std::vector<int16_t> samples(out * std::size_t(channels));
    // Clip frames per output frame: 0.5 when a 22050 Hz clip goes to a 44100 Hz device.
    const double step = double(clip.sampleRate()) / double(rate);
    auto toInt16 = [](float v) {
        // Limited before scaling, because 1.2 would become 39320 and overflow 16 bits.
        v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
        return int16_t(std::lrint(v * 32767.0f));
    };
    const std::size_t cc = std::size_t(clipChannels);
    for (std::size_t f = 0; f < out; ++f) {
        const double at = double(f) * step;
        // With step 0.5, output frame 3 is at 1.5, halfway between clip frames 1 and 2. Both
        // indices stop at the last frame, which is held when there is nothing after it.
        const std::size_t i = std::min(std::size_t(at), in - 1);
        const std::size_t next = std::min(i + 1, in - 1);
        const float frac = float(at - double(i));
        const float* a = &source[i * cc];
        const float* b = &source[next * cc];
        const float left = a[0] + (b[0] - a[0]) * frac;
        // In a mono clip a[1] would belong to the next frame, so left is reused.
        const float right = cc > 1 ? a[1] + (b[1] - a[1]) * frac : left;
        int16_t* frame = &samples[f * std::size_t(channels)];
        if (channels == 1) {
            // Halving the sum keeps two full-scale channels within -1..1.
            frame[0] = toInt16(cc > 1 ? 0.5f * (left + right) : left);
            continue;
        }
        frame[0] = toInt16(left);
        frame[1] = toInt16(right);
        for (int c = 2; c < channels; ++c)
            frame[c] = frame[0];
    }
    return samples;
}

Mix_Chunk* MixerAudioBackend::ChunkOf(const ClipRef& clip) {
    // The key is a bare address, but the entry holds a ClipRef, so no other clip can take that
    // address while it is cached. A failed load is cached as null too, so it is logged once and
    // not tried again.
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end())
        return it->second.chunk;
    CachedChunk cached{clip, {}, nullptr};
    if (auto pending = converting_.find(clip.get()); pending != converting_.end()) {
        // A future gives its result only once, so the entry is erased and the samples move to
        // chunks_.
        cached.samples = pending->second.samples.get();  // waits while it is still going
        converting_.erase(pending);
    } else {
        cached.samples = DeviceSamples(*clip, deviceRate_, deviceChannels_);
    }
    // The chunk points into the vector's buffer. Moving the vector into the map below keeps that
    // buffer where it is; copying or resizing it would leave the chunk dangling.
    cached.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(cached.samples.data()),
                                     Uint32(cached.samples.size() * sizeof(int16_t)));
    if (!cached.chunk)
        Log::Error("audio: cannot load clip '" + clip->name() + "': " + Mix_GetError());
    Mix_Chunk* chunk = cached.chunk;
    chunks_.emplace(clip.get(), std::move(cached));
    return chunk;
}

void MixerAudioBackend::Prepare(const ClipRef& clip) {
    if (!clip || chunks_.count(clip.get()) || converting_.count(clip.get()))
        return;
    // The worker reads only the clip (immutable once made) and returns fresh samples.
    const int rate = deviceRate_, channels = deviceChannels_;
    ClipRef held = clip;
#ifdef __EMSCRIPTEN__
    // The page has no threads: convert now (the prebuilder spreads clips over frames).
    constexpr std::launch kWhere = std::launch::deferred;
#else
    constexpr std::launch kWhere = std::launch::async;
#endif
    // The future has to be kept: the destructor of one returned by an async launch waits for the
    // work, so dropping it would block here.
    auto samples =
        std::async(kWhere, [held, rate, channels] { return DeviceSamples(*held, rate, channels); });
#ifdef __EMSCRIPTEN__
    // A deferred task runs inside wait(), so ChunkOf finds the result ready.
    samples.wait();
#endif
    converting_.emplace(clip.get(), Conversion{clip, std::move(samples)});
}

MixerAudioBackend::Voice& MixerAudioBackend::VoiceFor(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end())
        return *it->second;
    if (freeChannels_.empty()) {
        // Doubles the pool when it runs out: 16 grows to 32, adding channels 16..31, with 16
        // handed out first.
        const int grown = Mix_AllocateChannels(channelCount_ * 2);
        for (int c = grown - 1; c >= channelCount_; --c)
            freeChannels_.push_back(c);
        channelCount_ = grown;
    }
    // Allocated on its own so its address stays fixed when the map grows; the effect keeps a raw
    // pointer to it.
    auto v = std::make_unique<Voice>();
    v->channel = freeChannels_.back();
    freeChannels_.pop_back();
    v->channels = deviceChannels_;
    return *voices_.emplace(voice, std::move(v)).first->second;
}

void MixerAudioBackend::Halt(Voice& v) {
    // Halting and unregistering take the mixer's lock: once they return, the mixing
    // thread no longer touches `v`.
    Mix_HaltChannel(v.channel);
    Mix_UnregisterAllEffects(v.channel);
    v.samples = nullptr;
}

void MixerAudioBackend::Start(VoiceId voice, const ClipRef& clip, const VoiceSettings& settings) {
    Voice& v = VoiceFor(voice);
    // Takes the old effect off before the fields below are rewritten, and leaves the voice idle if
    // there is nothing to play.
    Halt(v);
    if (!clip)
        return;
    Mix_Chunk* chunk = ChunkOf(clip);
    const auto frameBytes = Uint32(sizeof(int16_t)) * Uint32(deviceChannels_);
    // Less than one whole frame would leave Resample nothing to read.
    if (!chunk || chunk->alen < frameBytes)
        return;
    v.samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    v.frames = chunk->alen / frameBytes;
    v.pitch.store(settings.pitch);
    v.loop.store(settings.loop);
    v.head = 0.0;
    Mix_Volume(v.channel, MixVolume(settings.volume));
    // The effect goes on before the channel starts, so no buffer is mixed without it.
    if (Mix_RegisterEffect(v.channel, Resample, nullptr, &v) == 0 ||
        Mix_PlayChannel(v.channel, chunk, -1) < 0) {
        // Registration may have succeeded before playing failed, so Halt also removes the effect.
        Log::Error("audio: cannot play clip '" + clip->name() + "': " + Mix_GetError());
        Halt(v);
    }
}

void MixerAudioBackend::Pause(VoiceId voice) {
    // Looks the voice up without VoiceFor, so an unknown id is ignored and takes no channel.
    if (auto it = voices_.find(voice); it != voices_.end())
        Mix_Pause(it->second->channel);
}

void MixerAudioBackend::Resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        Mix_Resume(it->second->channel);
}

void MixerAudioBackend::Stop(VoiceId voice) {
    // The voice keeps its channel for the next Start; only Release gives it back.
    if (auto it = voices_.find(voice); it != voices_.end())
        Halt(*it->second);
}

void MixerAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    Voice& v = *it->second;
    v.pitch.store(settings.pitch);
    v.loop.store(settings.loop);
    Mix_Volume(v.channel, MixVolume(settings.volume));
}

void MixerAudioBackend::Release(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    // Halt must come first: the effect points at the Voice erased below, and the freed channel may
    // go to another voice.
    Halt(*it->second);
    freeChannels_.push_back(it->second->channel);
    voices_.erase(it);
}

}  // namespace engine
