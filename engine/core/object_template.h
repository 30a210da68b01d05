#pragma once
// Object templates: a factory that builds an object tree under a parent. The build
// function receives the new root (already named after the template and parented) and
// fills it: its local placement relative to the parent, children, components and their
// fields. Creation callbacks of the whole tree run only after the build returns, so a
// component's OnCreate sees every field the template set.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class ObjectTemplate {
  public:
    using Build = std::function<void(GameObject& root)>;
    ObjectTemplate(std::string name, Build build)
        : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    // Builds under `parent` (in its scene), or as a root of `scene` when parent is null.
    GameObject& Create(Scene& scene, Transform* parent = nullptr) const;
    // Builds under `parent`, or as a root of the engine's active scene.
    GameObject& Create(Engine& engine, Transform* parent = nullptr) const;

  private:
    std::string name_;
    Build build_;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

inline TemplateRef MakeTemplate(std::string name, ObjectTemplate::Build build) {
    return std::make_shared<const ObjectTemplate>(std::move(name), std::move(build));
}

}  // namespace engine
