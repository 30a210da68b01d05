/*
 * Runs a rewarded video on the shared full-screen slot and reports how it went through posted
 * events. Show either hands the video to the coordinator or posts a failure with its reason, and
 * the coordinator's end callback leads to Ended, which decides whether a reward is granted before
 * the close is posted.
 */
#include "engine/ads/rewarded_ad.h"

#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/log.h"

namespace engine {

RewardedAd::RewardedAd(DisplayAds& ads, std::string adUnitId)
    : DisplayAd(ads, std::move(adUnitId), "rewarded ad") {}

RewardedAd::~RewardedAd() {
    if (showing_ && service())
        service()->fullScreen().Release(*token());
}

void RewardedAd::Show() {
    if (Unusable("Show"))
        return;
    auto fail = [this](const char* message) {
        Log::Warning("ads: " + Describe() + " cannot show: " + message);
        Post(OnAdFailedToShow, std::string(message));
    };
    // Both failures return before ConsumeLoad, so an ad refused because the screen is taken stays
    // loaded.
    if (!IsLoaded())
        return fail("The ad is not loaded");
    FullScreenShow show;
    show.kind = FullScreenKind::Rewarded;
    show.name = adUnitId();
    show.durationSeconds = DisplayAds::kRewardedVideoSeconds;
    show.skipAfterSeconds = DisplayAds::kRewardedSkipAfterSeconds;
    show.rewarded = true;
    show.owner = token();
    show.end = [this](FullScreenOutcome outcome) { Ended(outcome); };
    if (!service()->fullScreen().Begin(std::move(show)))
        return fail("Another full-screen ad is showing");
    ConsumeLoad();
    showing_ = true;
    Post(OnAdOpening);
}

void RewardedAd::Ended(FullScreenOutcome outcome) {
    showing_ = false;
    // The reward is read when the video ends, not when it starts, so one booked during the video
    // is the one granted.
    if (outcome == FullScreenOutcome::Earned && service())
        Post(OnUserEarnedReward, service()->reward());
    Post(OnAdClosed);
}

void RewardedAd::OnDestroying() {
    if (showing_ && service())
        service()->fullScreen().Release(*token());
    showing_ = false;
}

FullScreenAdState RewardedAd::DescribeState(const RewardedAd* ad) {
    if (!ad)
        return {};
    return {!ad->destroyed(), ad->IsLoaded(), ad->isShowing()};
}

}  // namespace engine
