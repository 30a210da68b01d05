#pragma once
// The World owns every scene object of every loaded scene and runs their components'
// callbacks in the order documented in component.h. One World per Engine.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;
class Transform;

class World {
  public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    // Objects are made through Scene::CreateObject; the parent's scene wins over `scene`.
    GameObject& CreateObject(Scene& scene, std::string name, Transform* parent);
    void Destroy(GameObject& object);
    // Marks every object of `scene` for removal.
    void DestroyScene(const Scene& scene);
    // Moves a root object and everything under it to another scene.
    void MoveToScene(GameObject& root, Scene& scene);

    // --- queries over live scenes (the active scene and the kept-alive objects)
    // First object named `name` in creation order.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = true) const;
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    template <class T>
    T* FindComponent() const {
        for (Component* c : components_)
            if (c && IsLive(*c))
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        return nullptr;
    }
    // Every object, in creation order (including those of a scene still loading).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Counts changes of any transform's local pose or parent (it only ever grows): a
    // module that compares poses with those it saw may skip the comparison while it stays.
    uint64_t transformEdits() const { return transformEdits_; }
    // Counts one more edit and returns the count (the edited transform's stamp).
    uint64_t NoteTransformEdit() { return ++transformEdits_; }
    // Counts the edits of transforms that some pose watch has in its chain (see
    // Transform::MarkWatched): while it stays, every watch finds its chain as captured.
    uint64_t watchedEdits() const { return watchedEdits_; }
    void NoteWatchedEdit() { ++watchedEdits_; }

    // --- engine use
    void OnComponentAttached(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void RefreshActive(GameObject& object);
    void FlushConstruction(const Scene& scene);
    void RunStarts();
    void RunPhysicsStep();
    void RunUpdate();
    void RunLateUpdate();
    // Removes destroyed objects (runs OnDisable/OnDestroy first). Returns true if any.
    bool RemoveDestroyed();
    // Some object was destroyed in this frame and is still waiting for the frame's end.
    bool hasPendingDestroy() const { return !destroyQueue_.empty(); }
    void DestroyEverything();

  private:
    // Per-frame phases (physics step, update, late update): the started components that
    // may have work in them, in creation order. Those that turn out idle are dropped after
    // a pass.
    struct PhaseList {
        std::vector<Component*> members;
        bool foundIdle = false;  // a member marked itself idle in the last pass
    };
    bool IsLive(const Component& c) const;
    bool CanRun(const Component& c) const;
    void RunPhase(PhaseList& phase, void (Component::*callback)(), unsigned char idleBit);
    void Create(Component& c);
    void SetActiveRecursive(GameObject& object, bool parentActive);
    void MarkDestroyed(GameObject& object);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;     // creation order; null once removed
    PhaseList phases_[3];                    // see PhaseList
    std::vector<Component*> pendingStart_;   // created or not, not yet started
    std::vector<Component*> pendingCreate_;  // waiting for their scene's construction to end
    std::vector<Component*> startScratch_;   // RunStarts' spare list, kept for its storage
    // Something happened since the last RunStarts that may let a waiting component start
    // (attached, enabled, activated, its scene's construction ended, moved to a scene).
    bool startsMayChange_ = true;
    std::vector<GameObject*> destroyQueue_;
    uint64_t transformEdits_ = 0;  // see transformEdits
    uint64_t watchedEdits_ = 0;    // see watchedEdits
    bool listsStale_ = false;      // a component started: the phases' lists are made anew
};

}  // namespace engine
