/*
 * Keeps a scene object's own state and passes changes of activity, parent, components and
 * destruction on to the World, which acts on them.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(world), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    token_->alive = false;
}

Engine& GameObject::engine() const {
    return world_.engine();
}

void GameObject::SetLayer(int layer) {
    SPOTON_ASSERT(layer >= 0 && layer < 32, "layers are 0..31");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    world_.RefreshActive(*this);
}

void GameObject::Destroy() {
    world_.Destroy(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    SPOTON_ASSERT(!pendingDestroy_, "added a component to an object being destroyed");
    // The owner is set and the component stored before the world hears of it, since OnCreate may
    // run inside that call and use gameObject() or GetComponent().
    component->owner_ = this;
    // Taken before the move, which leaves the pointer null.
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_.OnComponentAttached(ref);
}

void GameObject::OnParentChanged() {
    world_.RefreshActive(*this);
}

}  // namespace engine
