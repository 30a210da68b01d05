/*
 * Polls the preferences store each frame for a one-shot notice: told_ latches the showing, hideAt_
 * holds its end.
 */
#include "game/progress/save_notice.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"

namespace game {

void SaveNotice::OnCreate() {
    engine().scenes().KeepAlive(gameObject());
}

void SaveNotice::OnUpdate() {
    const double now = engine().time().unscaledTime();
    // Must come before the told_ check: told_ is already true while the notice is up, so a later
    // test would never hide it.
    if (hideAt_ >= 0.0 && now >= hideAt_) {
        hideAt_ = -1.0;
        if (Panel)
            Panel->SetActive(false);
    }
    if (told_)
        return;
    const engine::Prefs* prefs = engine().Find<engine::Prefs>();
    if (!prefs || !prefs->CannotSave())
        return;
    told_ = true;
    hideAt_ = now + ShowSeconds;
    if (Panel)
        Panel->SetActive(true);
    engine::Log::Warning(std::string("the player was told: ") + kText);
}

}  // namespace game
