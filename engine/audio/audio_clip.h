#pragma once
// A clip: a named run of PCM samples held in memory. The game makes every clip in code
// (content/audio synthesizes them), so a clip is built from a sample vector, never read
// from a file. Clips never change once made and are shared between sources through
// ClipRef.
//
// Samples are interleaved (left, right, left, … for stereo), either 16-bit integers or
// 32-bit floats in -1..1. A clip holds at least one frame (one sample per channel).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

enum class SampleFormat { Int16, Float32 };

class AudioClip {
  public:
    // `channels` is 1 or 2; `samples.size()` a non-zero multiple of it; `sampleRate` in
    // Hz, 8000..192000. Anything else is a programmer error.
    static ClipRef FromFloat(std::string name, int sampleRate, int channels,
                             std::vector<float> samples);
    static ClipRef FromInt16(std::string name, int sampleRate, int channels,
                             std::vector<int16_t> samples);
    // A clip of `frames` frames (at least one) whose samples were never made: what a run
    // with no sound device (the silent backend) needs of a clip is its length. Every
    // sample reads 0; floatSamples() and int16Samples() are empty.
    static ClipRef LengthOnly(std::string name, int sampleRate, int channels, std::size_t frames);
    // Made by LengthOnly: no samples held.
    bool lengthOnly() const { return lengthOnly_; }

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    SampleFormat format() const { return format_; }
    // Frames: samples per channel.
    std::size_t frameCount() const { return frames_; }
    // Seconds of playback at pitch 1.
    double length() const { return double(frames_) / sampleRate_; }
    // The same in nanoseconds, rounded up (what the sources' clocks compare against).
    int64_t lengthNanos() const { return lengthNanos_; }

    // One sample as a float in -1..1 (16-bit samples are divided by 32768).
    float Sample(std::size_t frame, int channel) const;
    // The raw samples of the clip's own format (the other one is empty).
    const std::vector<float>& floatSamples() const { return float_; }
    const std::vector<int16_t>& int16Samples() const { return int16_; }

  private:
    AudioClip(std::string name, int sampleRate, int channels, SampleFormat format,
              std::size_t sampleCount);

    std::string name_;            // shown by the console; default none
    int sampleRate_ = 0;          // Hz
    int channels_ = 0;            // 1 (mono) or 2 (stereo)
    SampleFormat format_;         // which of the two vectors holds the samples
    std::size_t frames_ = 0;      // samples per channel
    int64_t lengthNanos_ = 0;     // frames_ / sampleRate_ in ns, rounded up
    bool lengthOnly_ = false;     // see lengthOnly()
    std::vector<float> float_;    // interleaved, -1..1, when format_ is Float32
    std::vector<int16_t> int16_;  // interleaved, when format_ is Int16
};

}  // namespace engine
