#pragma once
// Components: the behaviour attached to scene objects. The game's controllers derive
// from engine::Component and override the callbacks they need.
//
// Lifecycle, in order, for one component:
//   OnCreate()      once, when the component first belongs to an object that is active in
//                   the hierarchy of a live scene. For objects built by a template or a
//                   scene build, only after the whole tree is built and its fields are
//                   filled. Components of an inactive object wait until it is activated.
//   OnEnable()      right after OnCreate (when enabled), and whenever the component or its
//                   object becomes enabled/active again.
//   OnStart()       once, at the start of the first frame in which the component is
//                   created, enabled and active (before that frame's physics steps).
//   Per frame, for every started, enabled and active component, in creation order:
//     OnPhysicsStep()   every fixed step of 0.02 s scaled time (0..n per frame), after the
//                       physics world stepped and delivered its trigger/collision events
//     OnUpdate()        once per frame
//     (then the due delayed calls, resumed routines and tweens run)
//     OnLateUpdate()    once per frame, after every OnUpdate
//   OnDisable()     when the component or its object is disabled/deactivated, and before
//                   OnDestroy if it was enabled.
//   OnDestroy()     once, at the end of the frame in which its object was destroyed or its
//                   scene was unloaded (only if OnCreate ran).
// Physics events (delivered after each physics step, to the components of the object
// concerned): OnTriggerEnter, OnTriggerExit, OnCollisionEnter.
//
// What a callback may touch: anything on the main thread. Objects created inside a
// callback get their own OnCreate at once (or after their template finished building);
// objects destroyed inside a callback stay readable until the end of the frame, but their
// delayed calls and routines stop at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/life_token.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;
class Engine;
class GameObject;
class Transform;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Whether the component belongs to an object yet (AddComponent attaches it at once).
    bool attached() const { return owner_ != nullptr; }
    GameObject& gameObject() const;
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- delayed calls (seconds of scaled time), keyed by this component + method name
    void Invoke(std::string_view method, double delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string_view method, double delaySeconds, double repeatSeconds,
                         std::function<void()> call);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // --- frame-stepped routines (see routine.h), keyed by this component + name
    void StartRoutine(std::string_view name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    int RunningRoutines(std::string_view name) const;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    // --- callbacks (see the order above)
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The per-frame callbacks' own bodies only note that this component has nothing to do
    // in them, so the World passes it by from then on (most components override none).
    virtual void OnPhysicsStep() { idlePhases_ |= kIdlePhysicsStep; }
    virtual void OnUpdate() { idlePhases_ |= kIdleUpdate; }
    virtual void OnLateUpdate() { idlePhases_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  private:
    friend class GameObject;
    friend class World;
    static constexpr unsigned char kIdlePhysicsStep = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    GameObject* owner_ = nullptr;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool created_ = false;          // OnCreate ran
    bool started_ = false;          // OnStart ran
    bool enabledCalled_ = false;    // inside an OnEnable..OnDisable bracket
    bool removed_ = false;          // OnDestroy ran / object gone
    unsigned char idlePhases_ = 0;  // kIdle* bits: per-frame callbacks not overridden
};

}  // namespace engine
