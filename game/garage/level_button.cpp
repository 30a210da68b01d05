#include "game/garage/level_button.h"

#include <string>

#include "engine/ui/text.h"

namespace game {

void LevelButton::SetButtonInfo(int levelNumber, bool isLocked) {
    if (LevelNumber)
        LevelNumber->text = std::to_string(levelNumber);
    if (lockedImage)
        lockedImage->SetActive(isLocked);
}

}  // namespace game
