/*
 * Places each piece of an ad by taking its size and margins off the screen's far edges, with y
 * growing downwards; SkipControl builds on ProgressBar, so moving the bar moves the skip control
 * with it.
 */
#include "engine/ads/ad_layout.h"

namespace engine {

PixelRect AdLayout::BannerRect(AdSize size, AdPosition position, Vec2 screen) {
    const Vec2 s = AdSizeDesignPx(size);
    // On a 1920x1080 screen a 728x90 banner gets centre 596, right 1192 and bottom 990.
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

PixelRect AdLayout::CloseControl(Vec2 screen) {
    return PixelRect::FromPositionSize({screen.x - 24.0f - 88.0f, 24.0f}, {88, 88});
}

PixelRect AdLayout::ProgressBar(Vec2 screen) {
    return PixelRect::FromPositionSize({0.0f, screen.y - 16.0f}, {screen.x, 16.0f});
}

PixelRect AdLayout::SkipControl(Vec2 screen) {
    const PixelRect bar = ProgressBar(screen);
    // On 1920x1080 the bar starts at y 1064, so the control's corner is (1620, 940) and its lower
    // edge 1024, 40 px above the bar.
    return PixelRect::FromPositionSize({screen.x - 40.0f - 260.0f, bar.min.y - 40.0f - 84.0f},
                                       {260.0f, 84.0f});
}

PixelRect AdLayout::AdBadge(const PixelRect& creative) {
    return PixelRect::FromPositionSize(creative.min, {44.0f, 26.0f});
}

}  // namespace engine
