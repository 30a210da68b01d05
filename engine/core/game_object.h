#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
// Objects are created by a Scene (or a template) and owned by the World; they are removed
// at the end of the frame in which Destroy() was called, or when their scene unloads.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
class Scene;
class World;

class GameObject {
  public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Tag: a free-form label tested by gameplay ("Player", "obstacle"). Default "Untagged".
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Layer 0..31 (ray casts filter by it; the game names its layers). Default 0.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // The object's own flag, and whether it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const { return world_; }
    Engine& engine() const;

    // Adds a component; its OnCreate/OnEnable run at once when the object is live and
    // active, otherwise when it becomes so (see component.h).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marks this object and everything under it for removal at the end of the frame.
    // Their delayed calls and routines stop at once.
    void Destroy();
    bool isPendingDestroy() const { return pendingDestroy_; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

  private:
    friend class Transform;
    friend class World;
    void AttachComponent(std::unique_ptr<Component> component);
    void OnParentChanged();

    World& world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace engine
