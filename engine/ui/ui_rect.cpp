#include "engine/ui/ui_rect.h"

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

UiRect::Placement UiRect::placement() const {
    if (portrait && DesignScreen::Of(engine()).Portrait())
        return *portrait;
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
}

Vec2& UiRect::activeAnchoredPosition() {
    if (portrait && DesignScreen::Of(engine()).Portrait())
        return portrait->anchoredPosition;
    return anchoredPosition;
}

PixelRect UiRect::LayoutIn(const PixelRect& parent, Vec2* pivotPoint) const {
    const Placement p = placement();
    const Vec2 from = parent.min + parent.size() * p.anchorMin;
    const Vec2 to = parent.min + parent.size() * p.anchorMax;
    const Vec2 size = glm::max(to - from + p.sizeDelta, Vec2(0.0f));
    const Vec2 pivotAt = from + (to - from) * p.pivot + p.anchoredPosition;
    if (pivotPoint)
        *pivotPoint = pivotAt;
    return PixelRect::FromPositionSize(pivotAt - size * p.pivot, size);
}

namespace {

// The layout of one rect of the chain: its unscaled rect in its parent's layout space and
// the map from that space to design px (screen = offset + local * scale).
struct ChainStep {
    PixelRect local;
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};
};

// Outermost first, by recursion up the parents (chains are a few rects deep; walking them
// on the call stack keeps a per-frame query free of heap work).
ChainStep LayOutChain(const UiRect& r) {
    ChainStep up;
    up.local = DesignScreen::Of(r.engine()).Rect();
    if (const UiRect* parent = r.parentRect())
        up = LayOutChain(*parent);
    Vec2 pivotAt;
    ChainStep step;
    step.local = r.LayoutIn(up.local, &pivotAt);
    // This rect's own scale about its pivot: p -> pivotAt + (p - pivotAt) * s.
    const Vec2 s(r.transform().localScale());
    step.offset = up.offset + (pivotAt - pivotAt * s) * up.scale;
    step.scale = up.scale * s;
    return step;
}

}  // namespace

PixelRect UiRect::ScreenRect() const {
    const ChainStep step = LayOutChain(*this);
    return PixelRect::FromCorners(step.offset + step.local.min * step.scale,
                                  step.offset + step.local.max * step.scale);
}

}  // namespace engine
