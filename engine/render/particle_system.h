#pragma once
// Celebration confetti: small coloured squares launched upwards from the object's
// position in a cone round its +Y, tumbling and fluttering down. A burst when it starts
// playing, then (optionally) a steady stream. Particles live in the world frame: moving
// the object afterwards does not drag the flying ones along.
//
// Simulated in OnUpdate on the scaled clock (Time::deltaTime), so pausing the game
// (time scale 0.01) nearly freezes them. Deterministic: every Play() reseeds the
// system's own random source with `seed`, so the same seed and frame times give the same
// particles on every run; the game's shared random draws are never touched.
// Drawn by the renderer as instanced quads in one draw call per system.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {

class ParticleSystem : public Component {
  public:
    struct Particle {
        Vec3 position{0.0f};           // metres, world frame
        Vec3 velocity{0.0f};           // metres per second, world frame
        Vec3 spinAxis{0.0f, 1.0f, 0};  // unit axis the square tumbles about
        float angle = 0.0f;            // radians about spinAxis
        float spin = 0.0f;             // radians per second
        float age = 0.0f;              // seconds since launch
        float lifetime = 1.0f;         // seconds it lives
        float size = 0.1f;             // edge of the square, metres
        float phase = 0.0f;            // radians, offsets the sideways flutter
        Color color;                   // one of `colors`
    };

    // Seed of the system's random source (reset on every Play). Default 1.
    uint64_t seed = 1;
    // Particles launched at once when playing starts. Default 150.
    int burstCount = 150;
    // Particles launched per second while playing, after the burst (0: burst only).
    // Default 30.
    float emissionRate = 30.0f;
    // Seconds the steady stream lasts after Play (≤ 0: until Stop). Default 6.
    float duration = 6.0f;
    // Lifetime of a particle, seconds: drawn uniformly in [lifetimeMin, lifetimeMax].
    // Defaults 2.5 and 4.
    float lifetimeMin = 2.5f;
    float lifetimeMax = 4.0f;
    // Launch speed, m/s, drawn uniformly in [speedMin, speedMax]. Defaults 4 and 8.
    float speedMin = 4.0f;
    float speedMax = 8.0f;
    // Half-angle of the launch cone round the object's +Y, degrees. Default 35.
    float spreadAngle = 35.0f;
    // Launch positions are scattered within this radius of the object, metres. Default 0.4.
    float radius = 0.4f;
    // Downward acceleration, m/s². Default 9.81.
    float gravity = 9.81f;
    // Air drag, 1/s: velocity shrinks by e^(−drag·t), so paper falls slowly. Default 1.6.
    float drag = 1.6f;
    // Sideways flutter speed, m/s. Default 0.6.
    float flutter = 0.6f;
    // Square size, metres, drawn uniformly in [sizeMin, sizeMax]. Defaults 0.08 and 0.16.
    float sizeMin = 0.08f;
    float sizeMax = 0.16f;
    // Tumbling speed, degrees per second, up to this. Default 720.
    float maxSpin = 720.0f;
    // Colours to pick from (uniformly). Default: red, yellow, green, blue, pink, white.
    std::vector<Color> colors{{0.95f, 0.20f, 0.20f, 1}, {1.00f, 0.82f, 0.15f, 1},
                              {0.25f, 0.80f, 0.35f, 1}, {0.20f, 0.50f, 0.95f, 1},
                              {0.95f, 0.40f, 0.75f, 1}, {0.97f, 0.97f, 0.97f, 1}};
    // Most particles alive at once (older ones are not replaced). Default 800.
    int maxParticles = 800;
    // Start playing whenever the component is enabled. Default true.
    bool playOnEnable = true;

    // Starts afresh: clears the live particles, reseeds, launches the burst.
    void Play();
    // Stops launching; flying particles live out their lifetime.
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool playing() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by `dt` seconds (OnUpdate calls it with the scaled delta).
    void Simulate(float dt);

    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Launch(int count);

    std::vector<Particle> particles_;  // live particles
    Random random_{1};                 // reseeded with `seed` by Play
    bool playing_ = false;             // see playing()
    float playTime_ = 0.0f;            // seconds since Play
    float emitDebt_ = 0.0f;            // particles owed to the stream, fractional
};

}  // namespace engine
