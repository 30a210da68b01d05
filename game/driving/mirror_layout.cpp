/*
 * Mirrors a UI tree by reflecting each rect's horizontal placement about the middle of its parent,
 * walking down from the root's children. Vertical values stay as they are.
 */
#include "game/driving/mirror_layout.h"

#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"

namespace game {
namespace {

void Mirror(engine::Vec2& anchorMin, engine::Vec2& anchorMax, engine::Vec2& pivot,
            engine::Vec2& anchoredPosition) {
    // Kept because the next line overwrites it: anchors 0 to 0.3 become 0.7 to 1, and an offset of
    // 20 becomes -20.
    const float min = anchorMin.x;
    anchorMin.x = 1.0f - anchorMax.x;
    anchorMax.x = 1.0f - min;
    pivot.x = 1.0f - pivot.x;
    anchoredPosition.x = -anchoredPosition.x;
}

void MirrorChildren(engine::Transform& t) {
    for (engine::Transform* child : t.children()) {
        if (auto* rect = child->gameObject().GetComponent<engine::UiRect>()) {
            Mirror(rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition);
            if (rect->portrait) {
                engine::UiRect::Placement& p = *rect->portrait;
                Mirror(p.anchorMin, p.anchorMax, p.pivot, p.anchoredPosition);
            }
        }
        // Tested after the child's own rect is mirrored; a child without a UiRect is still
        // descended into.
        if (!child->gameObject().GetComponent<MirrorAsOne>())
            MirrorChildren(*child);
    }
}

}  // namespace

void MirrorLeftRight(engine::GameObject& root) {
    MirrorChildren(root.transform());
}

}  // namespace game
