#pragma once
// An obstacle that opens and shuts the way on a fixed cycle: a barrier arm that swings up
// about its pivot, or a sliding gate that rolls aside. The component sits on the moving
// part, which carries a kinematic rigid body, its colliders and a HitDetection, and poses
// it every physics step relative to where the level set it (its shut pose, taken at the
// first step), so a car the part meets is hit as by any obstacle and touching the part
// fails the level. The cycle runs on the physics steps (scaled time) from the level's
// start:
//     shut for closedSeconds, opening for moveSeconds, open for openSeconds,
//     shutting for moveSeconds, and round again;
// offsetSeconds is where in the cycle the part stands when the level starts. The way
// counts as open only while the part stands fully open.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class MovingObstacle : public engine::Component {
  public:
    enum class Motion {
        Swing,  // turns about its local Z axis through its own origin (the pivot)
        Slide,  // moves along a straight line
    };
    Motion motion = Motion::Swing;
    // Swing: the turn when open, degrees about the part's local Z axis (positive lifts
    // its +X end). Default 85.
    float openDegrees = 85.0f;
    // Slide: where the part stands when open, relative to its shut place, in its
    // parent's frame, metres. Default none.
    engine::Vec3 openOffset{0.0f};
    // The cycle, seconds of scaled time (see above). Defaults 4, 1.5, 5 and 0.
    float closedSeconds = 4.0f;
    float moveSeconds = 1.5f;
    float openSeconds = 5.0f;
    float offsetSeconds = 0.0f;

    // Seconds of one whole cycle.
    float cycleSeconds() const;
    // How far open the part is `seconds` into the cycle (any value; it repeats):
    // 0 shut, 1 fully open, eased in between.
    float OpennessAt(double seconds) const;
    // The cycle's clock now, seconds since its start (offsetSeconds at the level's start).
    double time() const { return based_ ? double(micros_) * 1e-6 : double(offsetSeconds); }
    float openness() const { return OpennessAt(time()); }
    // Seconds from now until the way stands fully open (0: it stands open now).
    float UntilOpen() const;
    // Seconds the way stays fully open from now (0: it is not fully open now).
    float OpenLeft() const;
    // The motion that takes the part from where it stands now to where it stands at
    // `share` open (0..1), as a world-frame matrix: applied to a world point of the part
    // now, it gives that point's place at that openness.
    engine::Mat4 WorldMotion(float share) const;

    void OnStart() override;
    void OnPhysicsStep() override;

  private:
    void TakeShutPose();
    void Pose();
    engine::Mat4 LocalAt(float share) const;

    bool based_ = false;                     // the shut pose was taken
    engine::Vec3 shutPosition_{0.0f};        // local position when shut, metres
    engine::Quat shutRotation_{1, 0, 0, 0};  // local rotation when shut
    int64_t micros_ = 0;                     // the cycle's clock, microseconds
};

}  // namespace game
