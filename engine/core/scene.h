#pragma once
// A scene: a named set of objects, built by the scene's build steps (content code) and
// live once the scene manager switched to it. While a scene is being built, the creation
// callbacks of its components wait; they all run when the build is done.

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Engine;
class World;

class Scene {
  public:
    Scene(World& world, std::string name, int buildIndex)
        : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Position in the scene list; -1 for the kept-alive objects' scene.
    int buildIndex() const { return buildIndex_; }
    // Live: its components run (the active scene and the kept-alive scene).
    bool live() const { return live_; }
    bool constructing() const { return constructionDepth_ > 0; }
    World& world() const { return world_; }
    // The engine the scene's world belongs to.
    Engine& engine() const;

    // A new object as a root of this scene, or under `parent` (in the parent's scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // The first object of this scene named `name`, active or not (works while building).
    GameObject* Find(std::string_view name) const;

    // While one is alive, creation callbacks of objects made in this scene wait.
    class ConstructionScope {
      public:
        explicit ConstructionScope(Scene& scene);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        Scene& scene_;
    };

  private:
    friend class SceneManager;
    World& world_;
    std::string name_;
    int buildIndex_;
    int constructionDepth_ = 0;
    bool live_ = false;
};

}  // namespace engine
