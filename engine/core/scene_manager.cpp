/*
 * Keeps the list of scene definitions and replaces the active scene by way of a single pending
 * load. LoadAsync only prepares an empty scene; each AdvanceLoad call then runs one build step,
 * and the call that finds no step left does the switch. The kept-alive scene is separate from the
 * active one, so switching does not destroy its objects.
 */
#include "engine/core/scene_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : world_(world),
      active_(std::make_unique<Scene>(world, "", -1)),
      keepAlive_(std::make_unique<Scene>(world, "KeepAlive", -1)) {
    // Both scenes are live from the start, so objects can run before any load.
    active_->live_ = true;
    keepAlive_->live_ = true;
}

SceneManager::~SceneManager() = default;

int SceneManager::Register(SceneDefinition definition) {
    SPOTON_ASSERT(!definition.name.empty(), "a scene needs a name");
    SPOTON_ASSERT(BuildIndexOf(definition.name) < 0, "scene names must be unique");
    definitions_.push_back(std::move(definition));
    return int(definitions_.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < definitions_.size(); ++i)
        if (definitions_[i].name == name)
            return int(i);
    return -1;
}

const std::string& SceneManager::NameOf(int buildIndex) const {
    SPOTON_ASSERT(buildIndex >= 0 && buildIndex < sceneCount(), "no scene at that build index");
    return definitions_[std::size_t(buildIndex)].name;
}

std::shared_ptr<const LoadOperation> SceneManager::LoadAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Warning("scene load ignored: no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    CancelPending();
    auto p = std::make_unique<Pending>();
    p->buildIndex = buildIndex;
    p->scene = std::make_unique<Scene>(world_, NameOf(buildIndex), buildIndex);
    p->scene->constructionDepth_ = 1;  // creation callbacks wait for the switch
    p->op = std::make_shared<LoadOperation>();
    p->op->sceneName_ = p->scene->name();
    pending_ = std::move(p);
    return pending_->op;
}

std::shared_ptr<const LoadOperation> SceneManager::LoadAsync(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Warning("scene load ignored: no scene named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return LoadAsync(index);
}

void SceneManager::LoadNow(int buildIndex) {
    if (!LoadAsync(buildIndex))
        return;
    // Also carries through a load requested by a callback during the switch.
    while (pending_)
        AdvanceLoad();
}

void SceneManager::KeepAlive(GameObject& object) {
    GameObject* root = &object;
    while (root->transform().parent())
        root = &root->transform().parent()->gameObject();
    world_.MoveToScene(*root, *keepAlive_);
}

void SceneManager::AdvanceLoad() {
    if (!pending_)
        return;
    Pending& p = *pending_;
    const auto& steps = definitions_[std::size_t(p.buildIndex)].buildSteps;
    if (p.nextStep < steps.size()) {
        steps[p.nextStep](*p.scene);
        ++p.nextStep;
        // The switch itself counts as the last tenth.
        p.op->progress_ = 0.9f * float(p.nextStep) / float(steps.size());
        return;
    }
    SwitchTo(p);
}

void SceneManager::SwitchTo(Pending& p) {
    // Empties pending_ first, so a load requested by the callbacks below is a new one, while the
    // local keeps p valid to the end.
    std::unique_ptr<Pending> keep = std::move(pending_);
    // The old scene's objects refer to their Scene, so they go before the assignment to active_
    // frees it.
    world_.DestroyScene(*active_);
    world_.RemoveDestroyed();
    active_ = std::move(p.scene);
    active_->live_ = true;
    active_->constructionDepth_ = 0;
    p.op->progress_ = 1.0f;
    p.op->done_ = true;
    // Runs last, so creation callbacks find the new scene active and the operation done.
    world_.FlushConstruction(*active_);
}

void SceneManager::CancelPending() {
    if (!pending_)
        return;
    world_.DestroyScene(*pending_->scene);
    world_.RemoveDestroyed();
    pending_.reset();
}

}  // namespace engine
