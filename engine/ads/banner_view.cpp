/*
 * Holds a banner's size, place and hidden flag and works out the rest on demand. Whether it is on
 * screen combines that flag with the load and destroy state kept by the base class, so neither a
 * load report nor Destroy() has to touch the view itself.
 */
#include "engine/ads/banner_view.h"

#include "engine/ads/ad_layout.h"

namespace engine {

BannerView::BannerView(DisplayAds& ads, std::string adUnitId, AdSize size, AdPosition position)
    : DisplayAd(ads, std::move(adUnitId), "banner"), size_(size), position_(position) {}

void BannerView::Show() {
    if (Unusable("Show"))
        return;
    hidden_ = false;
}

void BannerView::Hide() {
    if (Unusable("Hide"))
        return;
    hidden_ = true;
}

void BannerView::SetPosition(AdPosition position) {
    if (Unusable("SetPosition"))
        return;
    position_ = position;
}

PixelRect BannerView::designRect(Vec2 screen) const {
    return AdLayout::BannerRect(size_, position_, screen);
}

BannerViewState BannerView::DescribeState(const BannerView* view) {
    BannerViewState state;
    if (!view)
        return state;
    // A destroyed view still reports its last position; only loaded and visible fall to false with
    // exists.
    state.exists = !view->destroyed();
    state.loaded = view->IsLoaded();
    state.visible = view->visible();
    state.position = view->position();
    state.positionName = AdPositionName(view->position());
    return state;
}

}  // namespace engine
