#pragma once
// The scene list (by build index and by name) and scene loading. A load builds the new
// scene over several frames, one build step per frame, while the current scene keeps
// running; progress() goes from 0 to 1. At the end of the frame in which the last step
// ran, the current scene is unloaded (its objects destroyed, kept-alive ones excepted)
// and the new one goes live: its creation callbacks run, and its OnStart callbacks at
// the start of the next frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class GameObject;
class World;

struct SceneDefinition {
    std::string name;
    // Run in order, one per frame during an asynchronous load. Each creates objects in
    // the scene being built.
    std::vector<std::function<void(Scene&)>> buildSteps;
};

class LoadOperation {
  public:
    // 0 when started, 1 when the new scene is live.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
  public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Adds a scene to the list; returns its build index (0, 1, 2 … in order).
    int Register(SceneDefinition definition);
    int sceneCount() const { return int(definitions_.size()); }
    // -1 when no scene of that name is registered.
    int BuildIndexOf(std::string_view name) const;
    const std::string& NameOf(int buildIndex) const;

    Scene& active() { return *active_; }
    const Scene& active() const { return *active_; }
    Scene& keepAlive() { return *keepAlive_; }

    // Starts an asynchronous load; a newer request replaces one still building. An
    // unknown index or name logs a line and returns null (nothing changes).
    std::shared_ptr<const LoadOperation> LoadAsync(int buildIndex);
    std::shared_ptr<const LoadOperation> LoadAsync(std::string_view name);
    // Builds and switches at once (program start, tests).
    void LoadNow(int buildIndex);
    bool loading() const { return pending_ != nullptr; }

    // Moves the root of `object`'s hierarchy into the kept-alive scene: it and everything
    // under it survive every later scene load.
    void KeepAlive(GameObject& object);

    // Frame step 5: run the next build step of a load in flight, switch when done.
    void AdvanceLoad();

  private:
    struct Pending {
        int buildIndex = -1;
        std::unique_ptr<Scene> scene;
        std::size_t nextStep = 0;
        std::shared_ptr<LoadOperation> op;
    };
    void SwitchTo(Pending& pending);
    void CancelPending();

    World& world_;
    std::vector<SceneDefinition> definitions_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> keepAlive_;
    std::unique_ptr<Pending> pending_;
};

}  // namespace engine
