#pragma once
// A banner view: a strip (AdSize::Banner) or a medium rectangle (AdSize::MediumRectangle)
// that stays on screen over the game at one of six positions (ad_position.h). Loading and
// its events are those of every display ad (display_ad.h, display_ads.h).
//
// On screen (visible()) exactly when it is loaded, not hidden and not destroyed. A new
// view is not hidden: as with the SDKs the game was written for, a view appears as soon
// as its first load arrives unless Hide() was called first, and a view shown (or never
// hidden) before it loaded appears once loaded. Show(), Hide() and SetPosition() take
// effect at once, loaded or not; on a destroyed view they are ignored and logged. The view
// is drawn by AdsPainter and swallows clicks on it (FullScreenAds::ClickAt).

#include <string>
#include <string_view>

#include "engine/ads/ad_position.h"
#include "engine/ads/ad_size.h"
#include "engine/ads/display_ad.h"
#include "engine/ui/pixel_rect.h"

namespace engine {

// A banner view as the console's `ads` command reports it.
struct BannerViewState {
    bool exists = false;                    // created and not destroyed. Default false.
    bool loaded = false;                    // IsLoaded(). Default false.
    bool visible = false;                   // on screen now (visible()). Default false.
    AdPosition position = AdPosition::Top;  // where it sits (or would). Default Top.
    std::string_view positionName = "Top";  // AdPositionName(position). Default "Top".
};

class BannerView : public DisplayAd {
  public:
    BannerView(DisplayAds& ads, std::string adUnitId, AdSize size, AdPosition position);

    void Show();
    void Hide();
    void SetPosition(AdPosition position);

    // On screen now (see the top).
    bool visible() const { return IsLoaded() && !hidden_ && !destroyed(); }
    // Hide() was called after the last Show(). Default false.
    bool hidden() const { return hidden_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    // Where the creative is drawn on a design screen of size `screen`, design px
    // (ad_layout.h).
    PixelRect designRect(Vec2 screen) const;

    // `view` may be null (no view was made): then nothing exists.
    static BannerViewState DescribeState(const BannerView* view);

    const BannerView* AsBanner() const override { return this; }

  private:
    AdSize size_;          // as constructed
    AdPosition position_;  // as constructed, then SetPosition
    bool hidden_ = false;  // default: shown once loaded
};

}  // namespace engine
