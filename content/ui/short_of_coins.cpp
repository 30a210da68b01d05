/*
 * Judges a press by its outcome: Pressed notes the balance, and the next OnUpdate compares it with
 * the current one, unless OnDisable has dropped the press first.
 */
#include "content/ui/short_of_coins.h"

#include "content/ui/notice.h"
#include "content/ui/shake.h"
#include "engine/core/game_object.h"
#include "game/progress/progress_store.h"

namespace content::ui {

void ShortOfCoins::Pressed() {
    pending_ = true;
    before_ = game::ProgressStore::Of(*this).GetInt(game::ProgressStore::kCoins);
}

void ShortOfCoins::OnUpdate() {
    if (!pending_)
        return;
    // Cleared before the checks, so each press is judged once, whatever they decide.
    pending_ = false;
    const int now = game::ProgressStore::Of(*this).GetInt(game::ProgressStore::kCoins);
    if (!gameObject().activeInHierarchy() || now != before_)
        return;  // bought (the offer went, the coins were paid)
    if (Shake* s = shake.get())
        s->Begin();
    if (Notice* n = notice.get())
        n->Say(message);
}

}  // namespace content::ui
