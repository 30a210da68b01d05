/*
 * Walks from the hit object up through its parents and notifies the first enabled PressFeedback,
 * passing over disabled ones; a null hit returns false.
 */
#include "engine/ui/press_feedback.h"

#include "engine/core/game_object.h"

namespace engine {

bool PressFeedback::Notify(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        auto* feedback = t->gameObject().GetComponent<PressFeedback>();
        if (feedback && feedback->isActiveAndEnabled()) {
            feedback->onRefusedPress_.Invoke();
            return true;
        }
    }
    return false;
}

}  // namespace engine
