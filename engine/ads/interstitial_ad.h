#pragma once
// A full-screen still ad shown between moments of play. Loading and its events are those
// of every display ad (display_ad.h, display_ads.h).
//
//   Show()  only when loaded and no other full-screen ad is on show (full_screen_ads.h);
//           otherwise it is ignored and logged. It uses the load up: IsLoaded() turns
//           false at once, and the next show needs a new LoadAd (which may be asked for
//           while this one is on show). OnAdOpening follows in the next frame.
//   The ad stays on screen until it is closed: the player's close X in the window, or the
//   console's `ad close` (FullScreenAds::Close). Then OnAdClosed.
// Destroying it while on show takes it off the screen without OnAdClosed.

#include <string>

#include "engine/ads/display_ad.h"

namespace engine {

class InterstitialAd : public DisplayAd {
  public:
    InterstitialAd(DisplayAds& ads, std::string adUnitId);
    ~InterstitialAd() override;

    // Raised in the frame after Show() put the ad on screen.
    AdEvent<> OnAdOpening{"OnAdOpening"};
    // Raised after the ad left the screen (the screen is already free).
    AdEvent<> OnAdClosed{"OnAdClosed"};

    void Show();
    // On the screen now (from Show() to its close).
    bool isShowing() const { return showing_; }

    // `ad` may be null (none was made): then nothing exists.
    static FullScreenAdState DescribeState(const InterstitialAd* ad);

  protected:
    void OnDestroying() override;

  private:
    bool showing_ = false;  // default false
};

}  // namespace engine
