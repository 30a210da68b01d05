#pragma once
// Tweens: move a transform's local position or turn its local rotation to a target over
// a number of seconds of SCALED time (at time scale 0.01 a 1 s tween takes 100 s of real
// frames). Doors swing, the garage turntable turns, menu props slide.
//
// Timing: a tween runs from the scaled-clock time at which it was started. Every frame,
// in the engine's AfterUpdate step (after OnUpdate, delayed calls and routines, before
// OnLateUpdate), each tween writes the value for the time elapsed; on the frame where
// its duration has passed it writes the target exactly and is done. A duration of 0 or
// less writes the target at once, inside the call, and hands back a done handle.
//
// Several tweens on one transform all run. Two of the same kind (two position tweens on
// one door) both write every frame, in the order they were started, so the newer one
// wins each frame; cancel the older one to hand over cleanly.
//
// A tween stops, leaving the value as last written, when cancelled or when its object is
// destroyed (from the frame of the Destroy() call). Tweens on inactive objects go on.
// Main thread only.

#include <memory>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Tweens : public EngineModule {
  public:
    explicit Tweens(Engine& engine) : engine_(engine) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Provides a Tweens service to `engine` (which keeps it) and adds it as a module.
    static Tweens& Install(Engine& engine);

    // Turns the local rotation from where it is now to the Euler angles `targetDegrees`
    // (math.h order), the shortest way round: from 350° to 10° it passes 0°.
    TweenHandle TweenLocalRotation(Transform& transform, Vec3 targetDegrees, float durationSeconds,
                                   Ease ease = Ease::Linear);
    // Moves the local position from where it is now to `target` (metres, parent space).
    TweenHandle TweenLocalPosition(Transform& transform, Vec3 target, float durationSeconds,
                                   Ease ease = Ease::Linear);

    // Tweens still running.
    std::size_t runningCount() const;

    // Advances every tween to the frame's scaled-clock time. `dt` (the frame's scaled
    // delta) is not added up: the tweens read the clock in whole nanoseconds so that long
    // tweens end on the very frame their duration has passed.
    void AfterUpdate(float dt) override;

  private:
    enum class Kind { Position, Rotation };
    struct Tween {
        Kind kind = Kind::Position;                 // what it writes
        Ref<GameObject> object;                     // the transform's object; null once removed
        Transform* transform = nullptr;             // valid while `object` is
        int64_t startNanos = 0;                     // scaled clock at the start, ns
        int64_t durationNanos = 0;                  // > 0
        Ease ease = Ease::Linear;                   // default linear
        Vec3 fromPosition{0.0f}, toPosition{0.0f};  // metres, local
        Quat fromRotation{1, 0, 0, 0};              // local rotation at the start
        Quat toRotation{1, 0, 0, 0};                // target, on the start's side
        Quat exactRotation{1, 0, 0, 0};             // target as asked, written at the end
        std::shared_ptr<TweenHandle::State> state;  // shared with the handle
    };
    TweenHandle Add(Tween tween, float durationSeconds);
    static void Write(Tween& tween, float progress);

    Engine& engine_;             // whose scaled clock the tweens follow
    std::vector<Tween> tweens_;  // in start order
};

}  // namespace engine
