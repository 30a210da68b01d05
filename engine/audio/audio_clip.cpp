/*
 * Builds clips that are fixed once made. Each factory checks the shape first, then runs the
 * private constructor, which derives the frame count and the length from the sample count alone,
 * and last moves the samples in or marks the clip as holding none. The constructor divides by the
 * channel count and the rate without checking them, so a new factory must call CheckShape before
 * it too.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/assert.h"

namespace engine {

namespace {

void CheckShape(int sampleRate, int channels, std::size_t sampleCount) {
    SPOTON_ASSERT(sampleRate >= 8000 && sampleRate <= 192000,
                  "a clip's sample rate must be 8000..192000 Hz");
    SPOTON_ASSERT(channels == 1 || channels == 2, "a clip is mono or stereo");
    // The channel check has to come before this one, which divides by the channel count.
    SPOTON_ASSERT(sampleCount > 0 && sampleCount % std::size_t(channels) == 0,
                  "a clip holds whole frames, at least one");
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, SampleFormat format,
                     std::size_t sampleCount)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      format_(format),
      frames_(sampleCount / std::size_t(channels)) {
    const auto rate = int64_t(sampleRate);
    // Adding rate - 1 makes the division round up: 1 frame at 44100 Hz is 22675.7 ns and gives
    // 22676. With at least one frame the length is therefore never 0, which AudioSource::Advance
    // needs for its modulo.
    lengthNanos_ = (int64_t(frames_) * 1'000'000'000 + rate - 1) / rate;
}

ClipRef AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                             std::vector<float> samples) {
    CheckShape(sampleRate, channels, samples.size());
    auto* clip =
        new AudioClip(std::move(name), sampleRate, channels, SampleFormat::Float32, samples.size());
    // The constructor has already read samples.size(), so the vector may be emptied now.
    clip->float_ = std::move(samples);
    return ClipRef(clip);
}

ClipRef AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                             std::vector<int16_t> samples) {
    CheckShape(sampleRate, channels, samples.size());
    auto* clip =
        new AudioClip(std::move(name), sampleRate, channels, SampleFormat::Int16, samples.size());
    clip->int16_ = std::move(samples);
    return ClipRef(clip);
}

ClipRef AudioClip::LengthOnly(std::string name, int sampleRate, int channels, std::size_t frames) {
    CheckShape(sampleRate, channels, frames * std::size_t(channels));
    auto* clip = new AudioClip(std::move(name), sampleRate, channels, SampleFormat::Float32,
                               frames * std::size_t(channels));
    clip->lengthOnly_ = true;
    return ClipRef(clip);
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    SPOTON_ASSERT(frame < frames_ && channel >= 0 && channel < channels_,
                  "clip sample out of range");
    // This must precede the lookup, since both vectors are empty here.
    if (lengthOnly_)
        return 0.0f;
    // Frame 3, channel 1 of a stereo clip is at index 3 * 2 + 1 = 7.
    const std::size_t i = frame * std::size_t(channels_) + std::size_t(channel);
    return format_ == SampleFormat::Float32 ? float_[i] : float(int16_[i]) / 32768.0f;
}

}  // namespace engine
