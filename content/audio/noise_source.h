#pragma once
// Seeded white noise for the synthesizer: the same seed gives the same samples on every
// machine (our own xorshift64*, no library distributions).

#include <cstdint>

namespace content {

class NoiseSource {
  public:
    explicit NoiseSource(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    // Next sample, uniform in [-1, 1).
    float Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
        return float(int64_t(r >> 40) - (int64_t(1) << 23)) / float(int64_t(1) << 23);
    }
    // Uniform in [0, 1).
    float Unit() { return 0.5f * (Next() + 1.0f); }
    // Integer in [0, n), n > 0.
    int Below(int n) { return int(Unit() * float(n)) % n; }

  private:
    uint64_t state_;  // never 0
};

}  // namespace content
