#pragma once
// The game's one source of random draws. Seeded once at start (console --seed), so the
// same seed and the same inputs give the same run on every machine: the draws are made
// with our own mapping on top of a standard 64-bit Mersenne twister, not with the
// library's distributions (whose output differs between standard libraries).

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    // Integer in the half-open range [minInclusive, maxExclusive). When the range is
    // empty (max <= min) the answer is minInclusive.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Float in the closed range [min, max].
    float Range(float min, float max);
    // Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
