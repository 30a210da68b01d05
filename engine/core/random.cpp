#include "engine/core/random.h"

namespace engine {

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection sampling: no modulo bias.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t draw;
    do {
        draw = gen_();
    } while (draw >= limit);
    return int32_t(int64_t(minInclusive) + int64_t(draw % span));
}

float Random::Range(float min, float max) {
    // 24 random bits give every float step of [0, 1] with equal weight.
    const float unit = float(gen_() >> 40) / float((1u << 24) - 1);
    return min + (max - min) * unit;
}

}  // namespace engine
