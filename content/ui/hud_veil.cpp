/*
 * Each late update compares whether a card is up with `veiled_` and acts only on a change, so
 * every Lift undoes one Veil. `hidden_` carries the switched-off graphics from one to the other.
 */
#include "content/ui/hud_veil.h"

#include "engine/ui/ui_graphic.h"

namespace content::ui {
namespace {

// Goes depth first through the object and its descendants, without asking whether they are active.
template <class F>
void EachGraphic(engine::GameObject& obj, const F& f) {
    for (const auto& c : obj.components())
        if (auto* g = dynamic_cast<engine::UiGraphic*>(c.get()))
            f(*g);
    for (engine::Transform* child : obj.transform().children())
        EachGraphic(child->gameObject(), f);
}

}  // namespace

void HudVeil::OnLateUpdate() {
    bool up = false;
    // A card that is itself on but sits under a hidden parent does not count as up.
    for (const auto& card : cards)
        if (const engine::GameObject* c = card.get(); c && c->activeInHierarchy())
            up = true;
    if (up && !veiled_)
        Veil();
    if (!up && veiled_)
        Lift();
}

void HudVeil::Veil() {
    veiled_ = true;
    for (const auto& control : controls)
        if (engine::GameObject* c = control.get())
            EachGraphic(*c, [this](engine::UiGraphic& g) {
                if (!g.enabled())
                    return;  // off for its own reasons: left to them
                g.SetEnabled(false);
                hidden_.push_back(&g);
            });
}

void HudVeil::Lift() {
    veiled_ = false;
    // A graphic whose reference has gone null since Veil is passed over.
    for (const auto& g : hidden_)
        if (engine::UiGraphic* graphic = g.get())
            graphic->SetEnabled(true);
    hidden_.clear();
}

}  // namespace content::ui
