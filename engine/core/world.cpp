#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    DestroyEverything();
}

GameObject& World::CreateObject(Scene& scene, std::string name, Transform* parent) {
    Scene& target = parent ? parent->gameObject().scene() : scene;
    SPOTON_ASSERT(!parent || !parent->gameObject().isPendingDestroy(),
                  "created an object under a parent that is being destroyed");
    auto owned = std::make_unique<GameObject>(*this, target, std::move(name));
    GameObject& obj = *owned;
    objects_.push_back(std::move(owned));
    if (parent) {
        obj.transform_.parent_ = parent;
        parent->children_.push_back(&obj.transform_);
        obj.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return obj;
}

bool World::IsLive(const Component& c) const {
    const GameObject& o = *c.owner_;
    return o.scene_->live() && !o.pendingDestroy_;
}

bool World::CanRun(const Component& c) const {
    return c.created_ && c.enabled_ && !c.removed_ && c.owner_->activeInHierarchy_ && IsLive(c) &&
           !c.owner_->scene_->constructing();
}

void World::Create(Component& c) {
    c.created_ = true;
    c.OnCreate();
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_ &&
        !c.owner_->pendingDestroy_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void World::OnComponentAttached(Component& c) {
    startsMayChange_ = true;
    components_.push_back(&c);
    pendingStart_.push_back(&c);
    const Scene& scene = *c.owner_->scene_;
    if (scene.constructing() || !scene.live()) {
        pendingCreate_.push_back(&c);
        return;
    }
    if (c.owner_->activeInHierarchy_)
        Create(c);
}

void World::OnComponentEnabledChanged(Component& c) {
    startsMayChange_ = true;
    if (!c.created_ || c.removed_ || !c.owner_->activeInHierarchy_ || !IsLive(c))
        return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void World::RefreshActive(GameObject& object) {
    startsMayChange_ = true;
    Transform* parent = object.transform_.parent_;
    SetActiveRecursive(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::SetActiveRecursive(GameObject& o, bool parentActive) {
    const bool now = o.activeSelf_ && parentActive;
    const bool changed = now != o.activeInHierarchy_;
    o.activeInHierarchy_ = now;
    const bool callbacks =
        changed && o.scene_->live() && !o.scene_->constructing() && !o.pendingDestroy_;
    if (callbacks && !now) {
        // Children first would be the reverse of activation; keep parent-first like the
        // activation order so a parent's OnDisable still sees its children as they were.
        for (auto& c : o.components_) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    if (callbacks && now) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (!c.created_) {
                Create(c);
            } else if (c.enabled_ && !c.enabledCalled_) {
                c.enabledCalled_ = true;
                c.OnEnable();
            }
        }
    }
    // Copy: a callback may re-parent children.
    std::vector<Transform*> children = o.transform_.children_;
    for (Transform* child : children)
        SetActiveRecursive(child->gameObject(), now);
}

void World::FlushConstruction(const Scene& scene) {
    startsMayChange_ = true;
    std::vector<Component*> ready;
    std::vector<Component*> keep;
    for (Component* c : pendingCreate_) {
        if (c->removed_)
            continue;
        (c->owner_->scene_ == &scene ? ready : keep).push_back(c);
    }
    pendingCreate_ = std::move(keep);
    for (Component* c : ready) {
        if (c->created_ || c->owner_->pendingDestroy_)
            continue;
        if (c->owner_->activeInHierarchy_)
            Create(*c);
        // Components of inactive objects are created when the object is activated.
    }
}

void World::RunStarts() {
    // The components left waiting by the last pass wait on: none of them can have become
    // ready unless something was attached, enabled, activated, constructed or moved since.
    if (!startsMayChange_)
        return;
    startsMayChange_ = false;
    const std::size_t n = pendingStart_.size();
    // Components that cannot start yet (inactive objects) wait here frame after frame; the
    // list's storage is kept between frames so that waiting allocates nothing.
    std::vector<Component*> later = std::move(startScratch_);
    later.clear();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (c->removed_)
            continue;
        if (!CanRun(*c)) {
            later.push_back(c);
            continue;
        }
        c->started_ = true;
        listsStale_ = true;  // it joins the per-frame lists (below)
        c->OnStart();
    }
    // The per-frame lists hold the started components, in creation order, less those that
    // turned out idle in a phase: made anew from the world's list when some started (until
    // it starts a component has nothing to do in them: the hidden panels' many are never
    // walked).
    if (listsStale_) {
        listsStale_ = false;
        for (int p = 0; p < 3; ++p) {
            const unsigned char idleBit = p == 0   ? Component::kIdlePhysicsStep
                                          : p == 1 ? Component::kIdleUpdate
                                                   : Component::kIdleLateUpdate;
            std::vector<Component*>& members = phases_[p].members;
            members.clear();
            for (Component* c : components_)
                if (c && !c->removed_ && c->started_ && (c->idlePhases_ & idleBit) == 0)
                    members.push_back(c);
        }
    }
    // Components added during OnStart are started next frame.
    later.insert(later.end(), pendingStart_.begin() + std::ptrdiff_t(n), pendingStart_.end());
    pendingStart_.swap(later);
    startScratch_ = std::move(later);
}

void World::RunPhase(PhaseList& phase, void (Component::*callback)(), unsigned char idleBit) {
    // Components join the lists when they start, and they start between frames (RunStarts);
    // removal waits for the frame end, so walking by index is safe. Components that do not override
    // the callback mark themselves idle in it the first time and leave the list after.
    std::vector<Component*>& members = phase.members;
    const std::size_t n = members.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = members[i];
        if (!CanRun(*c))
            continue;
        (c->*callback)();
        if (c->idlePhases_ & idleBit)
            phase.foundIdle = true;
    }
    if (phase.foundIdle) {
        phase.foundIdle = false;
        std::erase_if(members, [idleBit](Component* c) { return (c->idlePhases_ & idleBit) != 0; });
    }
}

void World::RunPhysicsStep() {
    RunPhase(phases_[0], &Component::OnPhysicsStep, Component::kIdlePhysicsStep);
}
void World::RunUpdate() {
    RunPhase(phases_[1], &Component::OnUpdate, Component::kIdleUpdate);
}
void World::RunLateUpdate() {
    RunPhase(phases_[2], &Component::OnLateUpdate, Component::kIdleLateUpdate);
}

void World::MarkDestroyed(GameObject& o) {
    if (o.pendingDestroy_)
        return;
    o.pendingDestroy_ = true;
    destroyQueue_.push_back(&o);
    Engine& e = engine_;
    for (auto& c : o.components_) {
        e.scheduler().CancelAll(*c);
        e.routines().StopAll(*c);
    }
    for (Transform* child : o.transform_.children_)
        MarkDestroyed(child->gameObject());
}

void World::Destroy(GameObject& object) {
    MarkDestroyed(object);
}

void World::DestroyScene(const Scene& scene) {
    for (auto& o : objects_)
        if (o->scene_ == &scene && !o->transform_.parent_)
            MarkDestroyed(*o);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    startsMayChange_ = true;
    if (root.transform_.parent_)
        root.transform_.SetParent(nullptr, true);
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &scene;
        for (Transform* child : o->transform_.children_)
            stack.push_back(&child->gameObject());
    }
}

bool World::RemoveDestroyed() {
    if (destroyQueue_.empty())
        return false;
    // OnDestroy may destroy further objects; loop until the queue stays empty.
    std::vector<GameObject*> doomed;
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Every OnDisable of the batch first, then every OnDestroy, parents before children.
        for (GameObject* o : batch) {
            for (auto& c : o->components_) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
            }
        }
        for (GameObject* o : batch) {
            for (auto& c : o->components_) {
                if (c->created_ && !c->removed_)
                    c->OnDestroy();
                c->removed_ = true;
            }
            doomed.push_back(o);
        }
    }
    for (GameObject* o : doomed) {
        Transform* parent = o->transform_.parent_;
        if (parent && !parent->gameObject().pendingDestroy_)
            o->transform_.DetachFromParent();
        o->token_->alive = false;
        for (auto& c : o->components_)
            c->token_->alive = false;
    }
    // Drop every reference to the doomed components, then free the objects.
    auto isRemoved = [](Component* c) { return c == nullptr || c->removed_; };
    std::erase_if(components_, isRemoved);
    for (PhaseList& phase : phases_)
        std::erase_if(phase.members, isRemoved);
    std::erase_if(pendingStart_, isRemoved);
    std::erase_if(pendingCreate_, isRemoved);
    std::erase_if(objects_,
                  [](const std::unique_ptr<GameObject>& o) { return o->pendingDestroy_; });
    return true;
}

void World::DestroyEverything() {
    for (auto& o : objects_)
        if (!o->transform_.parent_)
            MarkDestroyed(*o);
    RemoveDestroyed();
}

GameObject* World::Find(std::string_view name, bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->pendingDestroy_ || !o->scene_->live() || o->name_ != name)
            continue;
        if (includeInactive || o->activeInHierarchy_)
            return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->pendingDestroy_ || !o->scene_->live() || o->name_ != name)
            continue;
        if (includeInactive || o->activeInHierarchy_)
            out.push_back(o.get());
    }
    return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->pendingDestroy_ && o->scene_->live() && o->activeInHierarchy_ && o->tag_ == tag)
            return o.get();
    return nullptr;
}

}  // namespace engine
