#pragma once
// The game's one advertising manager. It lives for the whole run (the first instance
// keeps its object alive across scene loads) and drives the two ad SDKs: the display-ad
// SDK (banner, medium rectangle, interstitial, rewarded) and the video-ad network
// (named interstitial and rewarded placements). The game calls it at fixed moments
// (garage start, level button, driving-scene start, win, failure, pause, resume, home,
// restart, next); the reward buttons set a pending reward flag and ask for a video, and a
// watched video pays every flag that is set, in a fixed order, to the screen that asked.
//
// No failure of an ad reaches a caller: every operation catches and logs (or drops) its
// own failures.

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/video_ads_listener.h"
#include "engine/core/component.h"
#include "engine/core/life_token.h"

namespace engine {
class BannerView;
class DisplayAds;
class InterstitialAd;
class RewardedAd;
class VideoAds;
struct Reward;
}  // namespace engine

namespace game {

class Admob_Ads : public engine::Component, public engine::VideoAdsListener {
  public:
    enum class BannerPosition {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomCenter = 4,
        BottomRight = 5
    };
    enum class RectanglePosition {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        BottomLeft = 3,
        BottomCenter = 4,
        BottomRight = 5
    };

    // One identifier set (settings of the game: content/data/ads.json).
    struct IdentifierSet {
        std::string appId;     // "<publisher>~<10 digits>"
        std::string bannerId;  // "<publisher>/<10 digits>"
        std::string rectId;
        std::string interstitialId;
        std::string rewardedId;
        std::string videoGameId;  // 7 digits
    };

    // The manager kept across scenes: the first one created.
    static engine::Ref<Admob_Ads> Instance;

    // --- fields
    std::string appId;  // set at start-up from the chosen set
    std::string adBannerId;
    std::string adRectId;
    std::string adInterstitialId;
    std::string adRewardedId;
    BannerPosition Position = BannerPosition::TopLeft;            // scene
    RectanglePosition RectPosition = RectanglePosition::TopLeft;  // scene
    static std::string VideoInterId;                              // "Interstitial_Android"
    static std::string VideoRewardedId;                           // "Rewarded_Android"
    bool testmode = false;  // scene: picks the test set and the network's test mode
    IdentifierSet testIds;  // scene (from the settings file)
    IdentifierSet liveIds;  // scene (from the settings file)
    // Pending reward flags: which reward a requested video pays.
    static bool IsCoinsMenu;
    static bool IsCoinsStore;
    static bool IsCoinsDouble;
    static bool IsLevelSkip;

    Admob_Ads();
    ~Admob_Ads() override;
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    // --- placements
    void InitVideoAds();
    void InitAdmobBanner(const std::string& admobID);
    void showBanner();
    void hideBanner();
    void ChangebannerPosition(int pos);
    void HandleOnAdLoadBanner();
    void HandleOnAdFailedToLoadBanner(const std::string& args);
    void InitAdmobRect(const std::string& AdmobRectID);
    void ShowAdmobRect();
    void ChangeRectPosition(int pos);
    void HideAdmobRect();

    // --- interstitials and rewarded videos
    void RequestInterstitial();
    void ShowInterstitial();
    void ShowInterstitialOnChangePeriority();
    void HandleOnAdFailedToLoad(const std::string& args);
    void HandleOnAdClosed();
    void RequestRewardedAds();
    void ShowRewardedAds();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& e);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& e);
    void HandleUserEarnedReward(const engine::Reward& e);
    void HandleRewardedAdClosed();
    // Video-ad network reports.
    void OnVideoAdReady(const std::string& placementId) override;
    void OnVideoAdError(const std::string& message) override;
    void OnVideoAdStart(const std::string& placementId) override;
    void OnVideoAdFinish(const std::string& placementId, engine::ShowResult showResult) override;

    // Read-only views for the console.
    const engine::BannerView* banner() const { return bannerView.get(); }
    const engine::BannerView* rectangle() const { return BannerMedium.get(); }
    const engine::InterstitialAd* interstitialAd() const { return interstitial.get(); }
    const engine::RewardedAd* rewarded() const { return rewardedAd.get(); }

  private:
    // Pays every set flag in the fixed order, clearing each first; a reward whose screen
    // is gone is dropped (logged) and the pass goes on with the others.
    void PayRewards();
    static void ClearFlags();
    engine::DisplayAds* Display() const;
    engine::VideoAds* Video() const;
    bool Online() const;

    std::unique_ptr<engine::InterstitialAd> interstitial;
    std::unique_ptr<engine::RewardedAd> rewardedAd;
    std::unique_ptr<engine::BannerView> bannerView;
    std::unique_ptr<engine::BannerView> BannerMedium;
    bool ShowRewardVideoOnLoad = false;  // kept for parity; nothing reads it
    std::string gameid;                  // the video-ad network's game id
    bool listening_ = false;             // registered with the video-ad network
};

}  // namespace game
