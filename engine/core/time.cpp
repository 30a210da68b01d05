/*
 * Advances real and scaled time once per frame and reports the frame's length in seconds, or the
 * fixed step's while one is running.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/assert.h"

namespace engine {

float Time::deltaTime() const {
    if (inFixedStep_)
        return float(kFixedStep);
    return float(scaledDeltaNs_) / kNanosPerSecond;
}

void Time::SetTimeScale(float scale) {
    SPOTON_ASSERT(scale >= 0.0f && std::isfinite(scale), "time scale must be finite and >= 0");
    timeScale_ = scale;
}

void Time::BeginFrame(int64_t realNanos) {
    SPOTON_ASSERT(realNanos >= 0, "a frame cannot last a negative time");
    ++frame_;
    realDeltaNs_ = realNanos;
    realNs_ += realNanos;
    scaledDeltaNs_ = std::llround(double(realNanos) * double(timeScale_));
    scaledNs_ += scaledDeltaNs_;
    const float dt = float(scaledDeltaNs_) / kNanosPerSecond;
    // The first frame sets the average; later ones move it a fifth of the way, so 0.010 followed
    // by 0.020 gives 0.012.
    smoothDelta_ = frame_ == 1 ? dt : smoothDelta_ + 0.2f * (dt - smoothDelta_);
}

}  // namespace engine
