#include "engine/ads/ad_layout.h"

#include "engine/ui/design_screen.h"

namespace engine {

PixelRect AdLayout::BannerRect(AdSize size, AdPosition position) {
    const Vec2 s = AdSizeDesignPx(size);
    const Vec2 screen = DesignScreen::Size();
    const float left = 0.0f, centre = (screen.x - s.x) * 0.5f, right = screen.x - s.x;
    const float top = 0.0f, bottom = screen.y - s.y;
    Vec2 corner(centre, top);
    switch (position) {
        case AdPosition::Top:
            corner = {centre, top};
            break;
        case AdPosition::Bottom:
            corner = {centre, bottom};
            break;
        case AdPosition::TopLeft:
            corner = {left, top};
            break;
        case AdPosition::TopRight:
            corner = {right, top};
            break;
        case AdPosition::BottomLeft:
            corner = {left, bottom};
            break;
        case AdPosition::BottomRight:
            corner = {right, bottom};
            break;
    }
    return PixelRect::FromPositionSize(corner, s);
}

PixelRect AdLayout::CloseControl() {
    return PixelRect::FromPositionSize({DesignScreen::Size().x - 24.0f - 88.0f, 24.0f}, {88, 88});
}

PixelRect AdLayout::ProgressBar() {
    const Vec2 screen = DesignScreen::Size();
    return PixelRect::FromPositionSize({0.0f, screen.y - 16.0f}, {screen.x, 16.0f});
}

PixelRect AdLayout::SkipControl() {
    const PixelRect bar = ProgressBar();
    return PixelRect::FromPositionSize(
        {DesignScreen::Size().x - 40.0f - 260.0f, bar.min.y - 40.0f - 84.0f}, {260.0f, 84.0f});
}

PixelRect AdLayout::AdBadge(const PixelRect& creative) {
    return PixelRect::FromPositionSize(creative.min, {44.0f, 26.0f});
}

}  // namespace engine
