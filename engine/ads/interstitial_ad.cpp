/*
 * Puts one loaded interstitial on the shared full-screen slot and turns its end into an event.
 * Show fills a FullScreenShow and hands it to the coordinator through Begin; the end callback
 * later clears showing_ and posts OnAdClosed. While showing_ is set the slot is held, so both ways
 * of tearing the ad down release it.
 */
#include "engine/ads/interstitial_ad.h"

#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/log.h"

namespace engine {

InterstitialAd::InterstitialAd(DisplayAds& ads, std::string adUnitId)
    : DisplayAd(ads, std::move(adUnitId), "interstitial") {}

InterstitialAd::~InterstitialAd() {
    // OnDestroying clears showing_, so after it this releases nothing a second time.
    if (showing_ && service())
        service()->fullScreen().Release(*token());
}

void InterstitialAd::Show() {
    if (Unusable("Show"))
        return;
    if (!IsLoaded()) {
        Log::Warning("ads: " + Describe() + " is not loaded; Show ignored");
        return;
    }
    FullScreenShow show;
    show.kind = FullScreenKind::Interstitial;
    show.name = adUnitId();
    show.closeControl = true;
    show.owner = token();
    show.end = [this](FullScreenOutcome) {
        showing_ = false;
        Post(OnAdClosed);
    };
    if (!service()->fullScreen().Begin(std::move(show))) {
        Log::Warning("ads: another full-screen ad is on show; Show of " + Describe() + " ignored");
        return;
    }
    // The load is used up only once Begin has accepted the show: a refused Show leaves the ad
    // loaded for another try.
    ConsumeLoad();
    showing_ = true;
    Post(OnAdOpening);
}

void InterstitialAd::OnDestroying() {
    if (showing_ && service())
        service()->fullScreen().Release(*token());
    showing_ = false;
}

FullScreenAdState InterstitialAd::DescribeState(const InterstitialAd* ad) {
    if (!ad)
        return {};
    return {!ad->destroyed(), ad->IsLoaded(), ad->isShowing()};
}

}  // namespace engine
