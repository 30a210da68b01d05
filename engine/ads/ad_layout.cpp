#include "engine/ads/ad_layout.h"

#include "engine/ui/design_screen.h"

namespace engine {

PixelRect AdLayout::BannerRect(AdSize size, AdPosition position) {
    const Vec2 s = AdSizeDesignPx(size);
    const float left = 0.0f, centre = (DesignScreen::kWidth - s.x) * 0.5f,
                right = DesignScreen::kWidth - s.x;
    const float top = 0.0f, bottom = DesignScreen::kHeight - s.y;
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
    return PixelRect::FromPositionSize({DesignScreen::kWidth - 24.0f - 88.0f, 24.0f}, {88, 88});
}

PixelRect AdLayout::ProgressBar() {
    return PixelRect::FromPositionSize({0.0f, DesignScreen::kHeight - 16.0f},
                                       {DesignScreen::kWidth, 16.0f});
}

PixelRect AdLayout::SkipControl() {
    const PixelRect bar = ProgressBar();
    return PixelRect::FromPositionSize(
        {DesignScreen::kWidth - 40.0f - 260.0f, bar.min.y - 40.0f - 84.0f}, {260.0f, 84.0f});
}

PixelRect AdLayout::AdBadge(const PixelRect& creative) {
    return PixelRect::FromPositionSize(creative.min, {44.0f, 26.0f});
}

}  // namespace engine
