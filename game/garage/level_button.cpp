/*
 * Fills in one level button's number, lock image and star row, passing over unset references; a
 * locked level's row is hidden and set to zero stars.
 */
#include "game/garage/level_button.h"

#include <string>

#include "engine/ui/text.h"
#include "game/shared/star_row.h"

namespace game {

void LevelButton::SetButtonInfo(int levelNumber, bool isLocked) {
    if (LevelNumber)
        LevelNumber->text = std::to_string(levelNumber);
    if (lockedImage)
        lockedImage->SetActive(isLocked);
}

void LevelButton::ShowStars(int stars, bool isLocked) {
    StarRow* row = Stars.get();
    if (!row)
        return;
    row->gameObject().SetActive(!isLocked);
    row->ShowStars(isLocked ? 0 : stars);
}

}  // namespace game
