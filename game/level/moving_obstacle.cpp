/*
 * Moves a part between its shut and open poses as a pure function of one clock. Each physics step
 * advances the clock, derives the openness from it and sets the pose from the stored shut pose, so
 * errors do not build up in the transform. The timing queries read the same clock, and WorldMotion
 * predicts the part's place at another openness without moving it.
 */
#include "game/level/moving_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {
namespace {

// Smooth start and stop of a motion, 0..1 to 0..1.
float Ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

float MovingObstacle::cycleSeconds() const {
    return std::max(closedSeconds, 0.0f) + std::max(openSeconds, 0.0f) +
           2.0f * std::max(moveSeconds, 0.0f);
}

// With the default times the cycle is 12 s: at 4.75 s the part is halfway through opening, 0.5,
// and at 11.25 s halfway through shutting, again 0.5.
float MovingObstacle::OpennessAt(double seconds) const {
    const double cycle = cycleSeconds();
    if (cycle <= 1e-6)
        return 0.0f;
    double t = std::fmod(seconds, cycle);
    // fmod keeps the sign of its first argument, so a negative time is brought into the cycle
    // here.
    if (t < 0.0)
        t += cycle;
    const double shut = std::max(closedSeconds, 0.0f), move = std::max(moveSeconds, 0.0f);
    const double open = std::max(openSeconds, 0.0f);
    if (t < shut)
        return 0.0f;
    t -= shut;
    if (t < move)
        return Ease(float(t / move));
    t -= move;
    if (t < open)
        return 1.0f;
    t -= open;
    return move > 0.0 ? 1.0f - Ease(float(t / move)) : 0.0f;
}

// 1e9 stands for a way that never stands open. By default it opens at 5.5 s and begins to shut at
// 10.5 s, so at 11 s the wait is 12 - 11 + 5.5 = 6.5 s.
float MovingObstacle::UntilOpen() const {
    const double cycle = cycleSeconds();
    if (cycle <= 1e-6 || openSeconds <= 0.0f)
        return 1e9f;
    const double t = std::fmod(time(), cycle);
    const double opens = std::max(closedSeconds, 0.0f) + std::max(moveSeconds, 0.0f);
    const double shuts = opens + openSeconds;
    if (t >= opens && t < shuts)
        return 0.0f;
    return float(t < opens ? opens - t : cycle - t + opens);
}

float MovingObstacle::OpenLeft() const {
    const double cycle = cycleSeconds();
    if (cycle <= 1e-6 || openSeconds <= 0.0f)
        return 0.0f;
    const double t = std::fmod(time(), cycle);
    const double opens = std::max(closedSeconds, 0.0f) + std::max(moveSeconds, 0.0f);
    const double shuts = opens + openSeconds;
    return t >= opens && t < shuts ? float(shuts - t) : 0.0f;
}

engine::Mat4 MovingObstacle::LocalAt(float share) const {
    // Before the first step the part still stands where the level set it: shut.
    engine::Vec3 p = based_ ? shutPosition_ : transform().localPosition();
    engine::Quat q = based_ ? shutRotation_ : transform().localRotation();
    if (motion == Motion::Slide)
        p += openOffset * share;
    else
        q = q * glm::angleAxis(glm::radians(openDegrees * share), engine::Vec3(0, 0, 1));
    return glm::translate(engine::Mat4(1.0f), p) * glm::mat4_cast(q) *
           glm::scale(engine::Mat4(1.0f), transform().localScale());
}

engine::Mat4 MovingObstacle::WorldMotion(float share) const {
    const engine::Mat4 parent =
        transform().parent() ? transform().parent()->LocalToWorld() : engine::Mat4(1.0f);
    const engine::Mat4 now = LocalAt(based_ ? openness() : 0.0f);
    // Read from the right: world to parent frame, out of the present pose, into the pose at
    // `share`, and back to world.
    return parent * LocalAt(share) * glm::inverse(now) * glm::inverse(parent);
}

// Must run only once, before the first Pose: taken later, a partly open pose would become the shut
// one. Hence the based_ test in both callers.
void MovingObstacle::TakeShutPose() {
    based_ = true;
    shutPosition_ = transform().localPosition();
    shutRotation_ = transform().localRotation();
    micros_ = int64_t(std::llround(double(offsetSeconds) * 1e6));
}

void MovingObstacle::Pose() {
    const float o = openness();
    if (motion == Motion::Slide) {
        transform().SetLocalPosition(shutPosition_ + openOffset * o);
    } else {
        transform().SetLocalRotation(
            shutRotation_ * glm::angleAxis(glm::radians(openDegrees * o), engine::Vec3(0, 0, 1)));
    }
}

void MovingObstacle::OnStart() {
    if (!based_)
        TakeShutPose();
    Pose();
}

void MovingObstacle::OnPhysicsStep() {
    if (!based_)
        TakeShutPose();
    // Whole microseconds add up without rounding drift: a 0.02 s step adds exactly 20000.
    micros_ += int64_t(std::llround(double(engine().time().fixedDeltaTime()) * 1e6));
    Pose();
}

}  // namespace game
