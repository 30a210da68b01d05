#pragma once
// The frame clock. Scaled time (what delays, routines, tweens and physics follow) and
// real time are both kept in integer nanoseconds so that long runs add up exactly:
// 60 frames of 1/60 s are one second, and a 10 s delay at time scale 0.01 falls due
// after exactly 1000 s of real frames.

#include <cstdint>

namespace engine {

class Time {
  public:
    static constexpr int64_t kNanosPerSecond = 1'000'000'000;
    // Length of one physics step, seconds of scaled time.
    static constexpr double kFixedStep = 0.02;
    static constexpr int64_t kFixedStepNanos = 20'000'000;

    // Seconds of scaled time of the current frame (0.02 inside a physics step).
    float deltaTime() const;
    // Seconds of real time of the current frame.
    float unscaledDeltaTime() const { return float(realDeltaNs_) / kNanosPerSecond; }
    // Scaled delta time smoothed over recent frames (seconds).
    float smoothDeltaTime() const { return smoothDelta_; }
    float fixedDeltaTime() const { return float(kFixedStep); }
    // Seconds of scaled time since the engine started.
    double time() const { return double(scaledNs_) / kNanosPerSecond; }
    // Seconds of real time since the engine started.
    double unscaledTime() const { return double(realNs_) / kNanosPerSecond; }
    // Multiplier from real to scaled time. Default 1; pause uses 0.01. Never negative.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    // Frames started since the engine started (the first frame is 1).
    int64_t frameCount() const { return frame_; }

    int64_t scaledNanos() const { return scaledNs_; }
    int64_t scaledDeltaNanos() const { return scaledDeltaNs_; }

    // Engine use: start a frame of `realNanos` real time.
    void BeginFrame(int64_t realNanos);
    void SetInFixedStep(bool in) { inFixedStep_ = in; }

  private:
    int64_t frame_ = 0;
    int64_t realNs_ = 0;
    int64_t realDeltaNs_ = 0;
    int64_t scaledNs_ = 0;
    int64_t scaledDeltaNs_ = 0;
    float timeScale_ = 1.0f;
    float smoothDelta_ = 0.0f;
    bool inFixedStep_ = false;
};

}  // namespace engine
