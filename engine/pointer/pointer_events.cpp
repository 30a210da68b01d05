/*
 * Turns contacts from the input service into drag and release callbacks on the scene object under
 * the pointer. BeginFrame either continues the press held in pressed_ or looks for a new one,
 * never both in one frame. Drag and Up send the same callbacks on request, after Takes has
 * confirmed that the object could receive them. Both routes end in ForEachHandler, which skips
 * disabled components.
 */
#include "engine/pointer/pointer_events.h"

#include <memory>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/axes.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/pointer/pointer_drag_handler.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_hit_test.h"

namespace engine {
namespace {

// Calls `send` on every enabled handler of `object`; false when there was none.
template <class Send>
bool ForEachHandler(GameObject& object, Send send) {
    bool any = false;
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        auto* handler = dynamic_cast<PointerDragHandler*>(c);
        // The cast goes sideways from Component to an unrelated interface, so it needs
        // dynamic_cast and gives null for components that do not implement it.
        if (!handler || !c->isActiveAndEnabled())
            continue;
        any = true;
        send(*handler);
    }
    return any;
}

bool HasEnabledCollider(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<const Collider*>(c.get()) && c->isActiveAndEnabled())
            return true;
    return false;
}

}  // namespace

PointerEvents::PointerEvents(Engine& engine) : engine_(engine) {}

PointerEvents& PointerEvents::Install(Engine& engine) {
    SPOTON_ASSERT(engine.Find<Input>() != nullptr,
                  "install the Input service before pointer events");
    SPOTON_ASSERT(engine.Find<PhysicsWorld>() != nullptr,
                  "install the physics world before pointer events");
    SPOTON_ASSERT(engine.Find<PointerEvents>() == nullptr, "pointer events are installed once");
    PointerEvents& events = engine.Provide<PointerEvents>(std::make_unique<PointerEvents>(engine));
    engine.AddModule(events);
    return events;
}

bool PointerEvents::SendDrag(GameObject& object, Vec2 deltaPixels) {
    return ForEachHandler(object,
                          [deltaPixels](PointerDragHandler& h) { h.OnPointerDrag(deltaPixels); });
}

bool PointerEvents::SendUp(GameObject& object) {
    return ForEachHandler(object, [](PointerDragHandler& h) { h.OnPointerUp(); });
}

bool PointerEvents::Takes(const GameObject& object) {
    // Drag and Up ask this before they change anything, which is how a false result leaves the
    // axes and the held press untouched. BeginFrame does not ask it for a press already held.
    if (!object.activeInHierarchy() || object.isPendingDestroy() || !HasEnabledCollider(object))
        return false;
    for (const auto& c : object.components())
        if (dynamic_cast<const PointerDragHandler*>(c.get()) && c->isActiveAndEnabled())
            return true;
    return false;
}

bool PointerEvents::Drag(GameObject& object, Vec2 deltaPixels) {
    if (!Takes(object))
        return false;
    if (Axes* axes = engine_.Find<Axes>())
        axes->AddPointerMovement(deltaPixels);
    return SendDrag(object, deltaPixels);
}

bool PointerEvents::Up(GameObject& object) {
    if (!Takes(object))
        return false;
    // Cleared before the callback, so the handler already sees no held press and the next
    // BeginFrame does not send a second release for it.
    if (pressed_.get() == &object)
        pressed_ = nullptr;
    return SendUp(object);
}

GameObject* PointerEvents::HitAt(Vec2 designPoint) const {
    const Camera* camera = Camera::Main(engine_.world());
    PhysicsWorld* physics = engine_.Find<PhysicsWorld>();
    if (!camera || !physics)
        return nullptr;
    const Ray ray = camera->ScreenPointToRay(designPoint);
    RaycastHit hit;
    if (!physics->Raycast(ray.origin, ray.direction, hit, PhysicsWorld::kUnbounded,
                          PhysicsWorld::kAllLayers, QueryTriggers::Collide))
        return nullptr;
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

void PointerEvents::BeginFrame() {
    const Input* input = engine_.Find<Input>();
    if (!input)
        return;
    if (GameObject* held = pressed_.get()) {
        // A contact that is no longer listed counts as released, just like one that is listed but
        // not down.
        const Touch* contact = input->FindContact(pressedContact_);
        if (contact && contact->down()) {
            if (contact->phase != TouchPhase::Began)
                SendDrag(*held, contact->delta);
            return;
        }
        // The press is dropped first, so pressedObject() is already null while the handlers run;
        // held still points at the object for the call below.
        pressed_ = nullptr;
        SendUp(*held);
        // A contact that began in the same frame as this release is not examined.
        return;
    }
    pressed_ = nullptr;  // the object held was destroyed: the press ends with it
    for (const Touch& contact : input->contacts()) {
        // A contact that was already down cannot take a press later by sliding onto an object.
        if (contact.phase != TouchPhase::Began)
            continue;
        // The first contact that went down this frame decides, hit or not.
        if (UiHitTest::Raycast(engine_.world(), contact.position).target)
            return;
        // The nearest collider's object takes the press even when it has no handler; SendDrag and
        // SendUp then reach nobody, but the press stays held until the contact is released or the
        // object is destroyed.
        if (GameObject* object = HitAt(contact.position)) {
            pressed_ = object;
            pressedContact_ = contact.id;
        }
        return;
    }
}

}  // namespace engine
