/*
 * Builds an object tree from a template, with the parent's scene taking precedence over the one
 * passed in.
 */
#include "engine/core/object_template.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

GameObject& ObjectTemplate::Create(Scene& scene, Transform* parent) const {
    Scene& target = parent ? parent->gameObject().scene() : scene;
    // Lives until the function returns, so creation callbacks wait for the whole build.
    Scene::ConstructionScope scope(target);
    GameObject& root = target.CreateObject(name_, parent);
    if (build_)
        build_(root);
    return root;
}

GameObject& ObjectTemplate::Create(Engine& engine, Transform* parent) const {
    return Create(engine.scenes().active(), parent);
}

}  // namespace engine
