/*
 * Runs a burst-and-stream particle effect on the CPU. Playing resets the random source, the clock
 * and the emission debt before launching the burst; each simulation step then moves the live
 * particles, removes expired ones and, while playing, launches what the stream owes. Bursts and
 * stream share one launch routine, so the particle cap and the order of random draws hold for
 * both.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
constexpr float kTau = 6.28318530718f;
}

void ParticleSystem::Play() {
    particles_.clear();
    random_.Seed(seed);
    playing_ = true;
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Launch(burstCount);
}

void ParticleSystem::OnEnable() {
    if (playOnEnable)
        Play();
}

void ParticleSystem::OnUpdate() {
    Simulate(engine().time().deltaTime());
}

// Stops at maxParticles; launches beyond the cap are dropped, not postponed.
void ParticleSystem::Launch(int count) {
    const Vec3 origin = transform().position();
    const Quat frame = transform().rotation();
    const float cone = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // Direction: uniform over the spherical cap of the cone.
        const float azimuth = random_.Range(0.0f, kTau);
        // Drawing the cosine uniformly, not the angle, spreads directions evenly over the cap; a
        // uniform angle would crowd them round the axis.
        const float cosPolar = random_.Range(std::cos(cone), 1.0f);
        const float sinPolar = std::sqrt(std::max(0.0f, 1.0f - cosPolar * cosPolar));
        const Vec3 dir(sinPolar * std::cos(azimuth), cosPolar, sinPolar * std::sin(azimuth));
        // The square root evens out the density over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        const float r = radius * std::sqrt(random_.Value());
        const float a = random_.Range(0.0f, kTau);
        p.position = origin + frame * Vec3(r * std::cos(a), 0.0f, r * std::sin(a));
        p.velocity = frame * dir * random_.Range(speedMin, std::max(speedMin, speedMax));
        Vec3 axis(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                  random_.Range(-1.0f, 1.0f));
        p.spinAxis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : Vec3(0, 1, 0);
        p.angle = random_.Range(0.0f, kTau);
        p.spin = glm::radians(random_.Range(-maxSpin, maxSpin));
        p.lifetime = random_.Range(lifetimeMin, std::max(lifetimeMin, lifetimeMax));
        p.size = random_.Range(sizeMin, std::max(sizeMin, sizeMax));
        p.phase = random_.Range(0.0f, kTau);
        const int pick = random_.Range(0, int(colors.size()));
        p.color = colors.empty() ? Color::White() : colors[std::size_t(pick)];
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f)
        return;
    // The exponential makes drag independent of the frame rate: two half steps damp as much as one
    // whole step.
    const float damping = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.velocity *= damping;
        const Vec3 sideways(std::cos(p.phase + p.age * 3.1f), 0.0f,
                            std::sin(p.phase + p.age * 2.3f));
        p.position += (p.velocity + sideways * flutter) * dt;
        p.angle += p.spin * dt;
        p.age += dt;
    }
    // Expired particles go before the launch below, so their places under the cap are free again.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_)
        return;
    playTime_ += dt;
    if (duration > 0.0f && playTime_ >= duration) {
        playing_ = false;
        return;
    }
    // At 30 per second and 1/60 s frames the debt grows by 0.5, so one particle leaves every
    // second frame; the fraction carries over.
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    const int now = int(emitDebt_);
    emitDebt_ -= float(now);
    Launch(now);
}

}  // namespace engine
