#pragma once
// What the player's hands do in the window, fed to the game: keys (by their lower-case
// names), the mouse and fingers in design pixels, the wheel, clicks (first to a
// full-screen ad on show, else to the UI under the pointer), and typing into the input
// field the player clicked.

#include <SDL.h>

#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
class InputField;
class WindowFit;
}  // namespace engine

namespace app {

class WindowInput {
  public:
    // `toDesign` maps SDL window coordinates (points) to design pixels.
    void Handle(const SDL_Event& event, engine::Engine& engine, engine::Vec2 windowPoints,
                const engine::WindowFit& fit);
    // Lets go of everything (focus lost): no key stays held.
    void ReleaseAll(engine::Engine& engine);

  private:
    engine::Vec2 ToDesign(engine::Vec2 point, engine::Vec2 windowPoints,
                          const engine::WindowFit& fit) const;
    void Click(engine::Engine& engine, engine::Vec2 design);
    void Focus(engine::InputField* field);

    engine::Ref<engine::InputField> focused_;
};

}  // namespace app
