#pragma once
// A full-screen video ad that grants a reward (reward.h) when watched. Loading and its
// events are those of every display ad (display_ad.h, display_ads.h).
//
//   Show()  only when loaded and no other full-screen ad is on show; otherwise
//           OnAdFailedToShow("The ad is not loaded" / "Another full-screen ad is
//           showing"). It uses the load up at once, like an interstitial. OnAdOpening
//           follows in the next frame.
//   The video runs DisplayAds::kRewardedVideoSeconds of real time; skip is offered after
//   kRewardedSkipAfterSeconds (full_screen_ads.h). How it ends:
//     earned (the console's `ad earn`; in the window the video reached its end)
//        → OnUserEarnedReward(DisplayAds::reward()), then OnAdClosed
//     closed without the reward (`ad close`; in the window the player skipped)
//        → OnAdClosed
// Destroying it while on show takes it off the screen without further events.

#include <string>

#include "engine/ads/display_ad.h"
#include "engine/ads/reward.h"

namespace engine {

enum class FullScreenOutcome;

class RewardedAd : public DisplayAd {
  public:
    RewardedAd(DisplayAds& ads, std::string adUnitId);
    ~RewardedAd() override;

    AdEvent<> OnAdOpening{"OnAdOpening"};
    AdEvent<std::string> OnAdFailedToShow{"OnAdFailedToShow"};
    // Raised just before OnAdClosed when the user watched the video.
    AdEvent<Reward> OnUserEarnedReward{"OnUserEarnedReward"};
    AdEvent<> OnAdClosed{"OnAdClosed"};

    void Show();
    bool isShowing() const { return showing_; }

    // `ad` may be null (none was made): then nothing exists.
    static FullScreenAdState DescribeState(const RewardedAd* ad);

  protected:
    void OnDestroying() override;

  private:
    void Ended(FullScreenOutcome outcome);

    bool showing_ = false;  // default false
};

}  // namespace engine
