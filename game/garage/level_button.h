#pragma once
// On the level-button template: the images and the number label the grid builder sets.
// The template's root also carries the Button that takes the presses; all three images
// are hidden on the template. Under the number, a row of three stars shows the best any
// win of the level earned (empty stars on an open level not won yet, no row on a locked
// one); every page of level buttons shows them the same way (ShowStars).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"

namespace engine {
class Text;
}

namespace game {

class StarRow;

class LevelButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> lockedImage;    // shown on a locked level
    engine::Ref<engine::Text> LevelNumber;          // level index + 1
    engine::Ref<engine::GameObject> unlockedImage;  // shown on an open level
    engine::Ref<engine::GameObject> Current;        // marker of the current level
    engine::Ref<StarRow> Stars;                     // the row of stars (on an object of its own)

    // Writes levelNumber into LevelNumber and shows lockedImage when isLocked. The level
    // grid sets its buttons itself; kept for a scene that sets one by binding.
    void SetButtonInfo(int levelNumber, bool isLocked);
    // A locked level shows no stars (the row is hidden); an open one shows `stars` of
    // three earned (0: not won yet, all three empty).
    void ShowStars(int stars, bool isLocked);
};

}  // namespace game
