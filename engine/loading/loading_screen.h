#pragma once
// The loading-screen loader: a component that loads a named scene behind its own loading
// screen. Load() shows the screen (an object the scene sets up, usually a full-screen
// panel with a progress bar), starts the asynchronous load and fills the bar from the
// load's progress every frame until the new scene replaces the current one.
//
// Game code finds it in the current scene by type:
//     if (auto* loader = engine().world().FindComponent<engine::LoadingScreen>())
//         loader->Load("GamePlay");

#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace engine {

class LoadOperation;
class UiRect;

class LoadingScreen : public Component {
  public:
    // --- set up by the scene
    Ref<GameObject> screen;    // shown during a load; the scene holds it hidden
    Ref<UiRect> progressFill;  // its width follows the progress (0..1 of fillWidth)
    float fillWidth = 800.0f;  // design px of a full bar. Default 800.

    // Shows the screen and starts loading `sceneName`. An unknown name logs a line and
    // leaves the current scene (and the screen) as they were.
    void Load(std::string_view sceneName);
    bool loading() const { return op_ != nullptr; }

    void OnUpdate() override;

  private:
    void ShowProgress(float progress);
    std::shared_ptr<const LoadOperation> op_;
};

}  // namespace engine
