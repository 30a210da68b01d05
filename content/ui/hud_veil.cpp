#include "content/ui/hud_veil.h"

namespace content::ui {

void HudVeil::OnLateUpdate() {
    bool up = false;
    for (const auto& card : cards)
        if (const engine::GameObject* c = card.get(); c && c->activeInHierarchy())
            up = true;
    for (const auto& control : controls)
        if (engine::GameObject* c = control.get(); c && c->activeSelf() == up)
            c->SetActive(!up);
}

}  // namespace content::ui
