/*
 * Starts tweens and steps them against the engine's scaled clock. Both starters capture the
 * present value and the target, then hand the tween to Add, which ties it to its object, creates
 * the state shared with the handle and queues it. AfterUpdate recomputes each running tween's
 * value from the time elapsed and drops the finished ones.
 */
#include "engine/tween/tweens.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

Tweens& Tweens::Install(Engine& engine) {
    Tweens& tweens = engine.Provide<Tweens>(std::make_unique<Tweens>(engine));
    engine.AddModule(tweens);
    return tweens;
}

TweenHandle Tweens::TweenLocalRotation(Transform& transform, Vec3 targetDegrees,
                                       float durationSeconds, Ease ease) {
    Tween t;
    t.kind = Kind::Rotation;
    t.transform = &transform;
    t.ease = ease;
    t.fromRotation = transform.localRotation();
    t.exactRotation = QuatFromEuler(targetDegrees);
    // q and −q are the same rotation; slerping towards the one on the start's side of the
    // sphere turns through the smaller angle.
    t.toRotation =
        glm::dot(t.fromRotation, t.exactRotation) < 0.0f ? -t.exactRotation : t.exactRotation;
    return Add(std::move(t), durationSeconds);
}

TweenHandle Tweens::TweenLocalPosition(Transform& transform, Vec3 target, float durationSeconds,
                                       Ease ease) {
    Tween t;
    t.kind = Kind::Position;
    t.transform = &transform;
    t.ease = ease;
    t.fromPosition = transform.localPosition();
    t.toPosition = target;
    return Add(std::move(t), durationSeconds);
}

TweenHandle Tweens::Add(Tween t, float durationSeconds) {
    SPOTON_ASSERT(!std::isnan(durationSeconds), "a tween's duration must be a number");
    // This reference goes null once the object is removed, which is how AfterUpdate knows whether
    // the raw transform pointer may still be used.
    t.object = Ref<GameObject>(&t.transform->gameObject());
    t.state = std::make_shared<TweenHandle::State>();
    TweenHandle handle(t.state);
    // Infinity is handled apart because llround has no defined result for it: positive becomes a
    // practically endless duration, negative becomes 0.
    const int64_t duration =
        std::isinf(durationSeconds)
            ? (durationSeconds > 0 ? INT64_MAX / 2 : 0)
            : std::llround(double(durationSeconds) * double(Time::kNanosPerSecond));
    // A tiny positive duration that rounds to 0 ns also ends here, so queued tweens have a divisor
    // above 0.
    if (duration <= 0) {
        Write(t, 1.0f);
        t.state->done = true;
        return handle;
    }
    t.durationNanos = duration;
    t.startNanos = engine_.time().scaledNanos();
    tweens_.push_back(std::move(t));
    return handle;
}

std::size_t Tweens::runningCount() const {
    std::size_t n = 0;
    // Tweens marked done stay listed until AfterUpdate erases them, so the list's size could be
    // too high.
    for (const Tween& t : tweens_)
        n += t.state->done ? 0 : 1;
    return n;
}

void Tweens::Write(Tween& t, float progress) {
    Transform& tr = *t.transform;
    // The end bypasses easing and interpolation, and a rotation gets the quaternion as asked, not
    // the possibly negated one used for slerping.
    if (progress >= 1.0f) {
        if (t.kind == Kind::Position)
            tr.SetLocalPosition(t.toPosition);
        else
            tr.SetLocalRotation(t.exactRotation);
        return;
    }
    const float u = ApplyEase(t.ease, progress);
    if (t.kind == Kind::Position)
        tr.SetLocalPosition(glm::mix(t.fromPosition, t.toPosition, u));
    else
        tr.SetLocalRotation(glm::slerp(t.fromRotation, t.toRotation, u));
}

void Tweens::AfterUpdate(float /*dt*/) {
    const int64_t now = engine_.time().scaledNanos();
    for (Tween& t : tweens_) {
        if (t.state->done)
            continue;
        GameObject* obj = t.object.get();
        // Must come before Write, which dereferences the transform.
        if (!obj || obj->isPendingDestroy()) {
            t.state->done = true;
            continue;
        }
        const int64_t elapsed = now - t.startNanos;
        if (elapsed >= t.durationNanos) {
            Write(t, 1.0f);
            t.state->done = true;
        } else {
            // Divided in double because float cannot hold large nanosecond counts exactly; 0.5 s
            // into a 2 s tween gives 0.25.
            Write(t, float(double(elapsed) / double(t.durationNanos)));
        }
    }
    // Erasing waits until the loop is over and keeps the start order, on which the newer tween
    // winning depends.
    std::erase_if(tweens_, [](const Tween& t) { return t.state->done; });
}

}  // namespace engine
