/*
 * Ties a component to its owner and, through it, to the engine's services. Delayed calls and
 * routines are not stored here: each request is handed on with the component itself as key, mostly
 * with a name. The path runs through gameObject(), so such a request asserts on a component not
 * yet added to an object.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Component::~Component() {
    // Refs share this token and may outlive the component; clearing the flag makes their get()
    // answer null.
    token_->alive = false;
}

GameObject& Component::gameObject() const {
    SPOTON_ASSERT(owner_ != nullptr, "component used before it was added to an object");
    return *owner_;
}
Transform& Component::transform() const {
    return gameObject().transform();
}
Engine& Component::engine() const {
    return gameObject().engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before attachment there is no world to tell, so only the flag changes.
    if (owner_)
        owner_->world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // An object marked for destruction counts as inactive at once, though its removal waits for
    // the end of the frame.
    return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->isPendingDestroy();
}

void Component::Invoke(std::string_view method, double delaySeconds, std::function<void()> call) {
    // The 0.0 means no repeat; InvokeRepeating accepts only intervals above zero, so the two never
    // mix.
    engine().scheduler().Schedule(*this, method, delaySeconds, 0.0, std::move(call));
}
void Component::InvokeRepeating(std::string_view method, double delaySeconds, double repeatSeconds,
                                std::function<void()> call) {
    SPOTON_ASSERT(repeatSeconds > 0.0, "InvokeRepeating needs a positive repeat interval");
    engine().scheduler().Schedule(*this, method, delaySeconds, repeatSeconds, std::move(call));
}
void Component::CancelInvoke(std::string_view method) {
    engine().scheduler().Cancel(*this, method);
}
void Component::CancelInvoke() {
    engine().scheduler().CancelAll(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    return engine().scheduler().IsPending(*this, method);
}

void Component::StartRoutine(std::string_view name, Routine routine) {
    // A destroyed object starts nothing: its routines would be stopped at once anyway.
    if (gameObject().isPendingDestroy())
        return;
    engine().routines().Start(*this, name, std::move(routine));
}
void Component::StopRoutine(std::string_view name) {
    engine().routines().Stop(*this, name);
}
void Component::StopAllRoutines() {
    engine().routines().StopAll(*this);
}
int Component::RunningRoutines(std::string_view name) const {
    return engine().routines().CountRunning(*this, name);
}

}  // namespace engine
