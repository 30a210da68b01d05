#pragma once
// Where the ads' pieces sit on the design screen (design_screen.h) of size `screen` (design
// px). Drawing (ads_painter.h) and click routing (full_screen_ads.h) both read these, so
// what the player sees is what the player hits.

#include "engine/ads/ad_position.h"
#include "engine/ads/ad_size.h"
#include "engine/ui/pixel_rect.h"

namespace engine {

class AdLayout {
  public:
    // A banner view's creative: its drawn size (ad_size.h) flush with the screen's edges at
    // `position`; Top and Bottom are centred horizontally.
    static PixelRect BannerRect(AdSize size, AdPosition position, Vec2 screen);
    // The close (X) control of a full-screen still ad: 88x88 px, 24 px in from the top-right
    // corner.
    static PixelRect CloseControl(Vec2 screen);
    // The skip control of a full-screen video: 260x84 px in the bottom-right corner, 40 px
    // in from the right and 40 px above the progress bar.
    static PixelRect SkipControl(Vec2 screen);
    // A full-screen video's progress bar: the full width, the bottom 16 px.
    static PixelRect ProgressBar(Vec2 screen);
    // The small "Ad" badge in the top-left corner of a creative: 44x26 px (smaller creatives
    // get no less, it is the one thing an ad must show).
    static PixelRect AdBadge(const PixelRect& creative);
};

}  // namespace engine
