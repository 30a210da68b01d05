/*
 * Fills the win panel from a finished rating; stars and note are set independently, so either
 * reference may be null.
 */
#include "game/level/win_stars.h"

#include "engine/ui/text.h"
#include "game/shared/star_row.h"

namespace game {

void WinStars::Show(const WinMeasure& win, const StarRating& rating) {
    if (StarRow* row = Row.get())
        row->ShowStars(rating.stars);
    if (engine::Text* note = Note.get())
        note->text = StarsNote(win, rating);
}

}  // namespace game
