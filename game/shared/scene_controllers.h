#pragma once
// The scene controllers of one engine. Each scene has one controller per role
// (GameManager, MainMenu, CarCustomManager, CarCustom, Admob_Ads), and the game reaches
// it through that class's `Instance(engine)`, which reads it here. The references live
// in a service of the engine that runs the scene, so two engines in one process share
// none of them and nothing needs resetting between runs.
//
// A reference reads null once its controller has been removed (it is a Ref).

#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/life_token.h"

namespace game {

class SceneControllers {
  public:
    // The live controller of class T in `e`, or null.
    template <class T>
    static T* Get(const engine::Engine& e) {
        const SceneControllers* all = e.Find<SceneControllers>();
        if (!all)
            return nullptr;
        auto it = all->refs_.find(std::type_index(typeid(T)));
        return it == all->refs_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Makes `controller` the controller of class T in its engine.
    template <class T>
    static void Set(T& controller) {
        Of(controller.engine()).refs_[std::type_index(typeid(T))] = &controller;
    }

  private:
    static SceneControllers& Of(engine::Engine& e) {
        if (SceneControllers* all = e.Find<SceneControllers>())
            return *all;
        return e.Provide(std::make_unique<SceneControllers>());
    }

    std::unordered_map<std::type_index, engine::Ref<engine::Component>> refs_;
};

}  // namespace game
