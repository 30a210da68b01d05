/*
 * Compares each star's index with the clamped count: 2 gives earned, earned, missed; null images
 * are skipped.
 */
#include "game/shared/star_row.h"

#include <algorithm>

#include "engine/ui/image.h"

namespace game {

void StarRow::ShowStars(int count) {
    shown_ = std::clamp(count, 0, kStars);
    for (int i = 0; i < kStars; ++i)
        if (engine::Image* star = Stars[std::size_t(i)].get())
            star->sprite = i < shown_ ? earnedSprite : missedSprite;
}

}  // namespace game
