#pragma once
// Tells the player, once a session, when progress cannot be saved: the store runs in
// memory (its file is read-only, in use by another copy of the game, another program's,
// unreachable, or the disk refuses writes for now). A small line of text at the top of
// the screen for a few seconds, above every scene's UI; it never takes a click.
//
// Lives on an object kept alive for the whole run (made by the splash scene). Checks the
// store every frame; the first time it finds that changes are not being saved, it shows
// `Panel` for `ShowSeconds` of real time (pause does not stretch it) and then never again
// this session, even if saving fails again after it came back.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace game {

class SaveNotice : public engine::Component {
  public:
    static constexpr const char* kText = "Progress cannot be saved right now";

    engine::Ref<engine::GameObject> Panel;  // scene: the notice itself, hidden at first
    float ShowSeconds = 6.0f;               // real seconds the notice stays up

    // True once the player has been told this session.
    bool told() const { return told_; }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    bool told_ = false;
    double hideAt_ = -1.0;  // real time (s) to hide the notice; < 0 while not shown
};

}  // namespace game
