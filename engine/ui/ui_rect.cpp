#include "engine/ui/ui_rect.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/design_screen.h"

namespace engine {

void UiRect::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
}

UiRect* UiRect::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<UiRect>() : nullptr;
}

PixelRect UiRect::LayoutIn(const PixelRect& parent, Vec2* pivotPoint) const {
    const Vec2 from = parent.min + parent.size() * anchorMin;
    const Vec2 to = parent.min + parent.size() * anchorMax;
    const Vec2 size = glm::max(to - from + sizeDelta, Vec2(0.0f));
    const Vec2 pivotAt = from + (to - from) * pivot + anchoredPosition;
    if (pivotPoint)
        *pivotPoint = pivotAt;
    return PixelRect::FromPositionSize(pivotAt - size * pivot, size);
}

PixelRect UiRect::ScreenRect() const {
    // Outermost first: each rect is laid out in its parent's unscaled rect, and the
    // scales collect into one map from that layout space to design px:
    // screen = offset + local * scale.
    std::vector<const UiRect*> chain{this};
    while (const UiRect* up = chain.back()->parentRect())
        chain.push_back(up);

    PixelRect parent = DesignScreen::Rect();
    Vec2 scale(1.0f);
    Vec2 offset(0.0f);
    PixelRect screen;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UiRect& r = **it;
        Vec2 pivotAt;
        const PixelRect local = r.LayoutIn(parent, &pivotAt);
        // This rect's own scale about its pivot: p -> pivotAt + (p - pivotAt) * s.
        const Vec2 s(r.transform().localScale());
        offset += (pivotAt - pivotAt * s) * scale;
        scale *= s;
        screen = PixelRect::FromCorners(offset + local.min * scale, offset + local.max * scale);
        parent = local;
    }
    return screen;
}

}  // namespace engine
