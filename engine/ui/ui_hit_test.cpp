/*
 * Walks the draw order backwards, so what is drawn last is tried first and the first object to
 * pass both tests ends the search. Raycast only reports; ClickAt runs it and passes the click on.
 */
#include "engine/ui/ui_hit_test.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_draw_order.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

bool CatchesHits(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<const UiGraphic*>(c.get());
            g && g->enabled() && g->raycastTarget)
            return true;
    return false;
}

Button* ButtonFor(GameObject& hit) {
    // A disabled button is passed over, so an enabled one further up can still take the click.
    for (Transform* t = &hit.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled())
                return b;
    return nullptr;
}

}  // namespace

UiHit UiHitTest::Raycast(const World& world, Vec2 designPoint) {
    const std::vector<GameObject*> order = UiDrawOrder::Collect(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject& object = **it;
        if (!CatchesHits(object))
            continue;
        // Relies on each collected object that catches hits having a UiRect.
        if (!object.GetComponent<UiRect>()->ScreenRect().Contains(designPoint))
            continue;
        return {&object, ButtonFor(object)};
    }
    return {};
}

bool UiHitTest::ClickAt(World& world, Vec2 designPoint) {
    const UiHit hit = Raycast(world, designPoint);
    // Nothing in hit is read after Click, whose listeners may destroy those objects.
    return hit.button && hit.button->Click();
}

}  // namespace engine
