/*
 * Passes object creation and lookup on to the world, which holds the objects of all scenes in one
 * list, and counts nested construction scopes.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Engine& Scene::engine() const {
    return world_.engine();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    return world_.CreateObject(*this, std::move(name), parent);
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : world_.objects())
        if (&o->scene() == this && !o->isPendingDestroy() && o->name() == name)
            return o.get();
    return nullptr;
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : scene_(scene) {
    ++scene_.constructionDepth_;
}

Scene::ConstructionScope::~ConstructionScope() {
    // Only the outermost scope flushes, and only in a live scene; one still loading is flushed by
    // SceneManager::SwitchTo.
    if (--scene_.constructionDepth_ == 0 && scene_.live_)
        scene_.world_.FlushConstruction(scene_);
}

}  // namespace engine
