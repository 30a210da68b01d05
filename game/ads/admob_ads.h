#pragma once
// The game's one advertising manager. It lives for the whole run (the first instance
// keeps its object alive across scene loads) and drives the two ad SDKs: the display-ad
// SDK (banner, medium rectangle, interstitial, rewarded) and the video-ad network
// (named interstitial and rewarded placements). The game calls it at fixed moments
// (garage start, level button, driving-scene start, win, failure, pause, resume, home,
// restart, next) by raising an AdEvent; the table in ad_policy.h says what each shows.
// The reward buttons set a pending reward flag and ask for a video, and a watched video
// pays every flag that is set, in a fixed order, through the payer that the screen which
// asked registered for that flag (SetRewardPayer); the manager knows no screen itself.
//
// No failure of an ad reaches a caller: every operation catches and logs (or drops) its
// own failures.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/video_ads_listener.h"
#include "engine/core/component.h"
#include "engine/core/life_token.h"
#include "game/ads/ad_policy.h"
#include "game/shared/scene_controllers.h"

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
    // The banner and the rectangle share one set of positions.
    using BannerPosition = AdScreenPosition;
    using RectanglePosition = AdScreenPosition;

    // The rewards a video can pay, in the order a watched video pays them (ShowMe: a
    // demonstration drive of the level being played, game/level/show_me.h).
    enum class PendingReward {
        CoinsMenu = 0,
        CoinsStore = 1,
        CoinsDouble = 2,
        LevelSkip = 3,
        ShowMe = 4
    };
    static constexpr int kPendingRewardCount = 5;

    // The video-ad network's placements (the stand-in is set up with the same names).
    static constexpr const char* kVideoInterId = "Interstitial_Android";
    static constexpr const char* kVideoRewardedId = "Rewarded_Android";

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
    static Admob_Ads* Instance(const engine::Engine& e) {
        return SceneControllers::Get<Admob_Ads>(e);
    }

    // --- fields
    std::string appId;  // set at start-up from the chosen set
    std::string adBannerId;
    std::string adRectId;
    std::string adInterstitialId;
    std::string adRewardedId;
    BannerPosition Position = BannerPosition::TopLeft;            // scene
    RectanglePosition RectPosition = RectanglePosition::TopLeft;  // scene
    std::string VideoInterId = kVideoInterId;
    std::string VideoRewardedId = kVideoRewardedId;
    bool testmode = false;  // scene: picks the test set and the network's test mode
    IdentifierSet testIds;  // scene (from the settings file)
    IdentifierSet liveIds;  // scene (from the settings file)
    // Pending reward flags: which reward a requested video pays. They live as long as
    // the manager, which lives for the whole run.
    bool IsCoinsMenu = false;
    bool IsCoinsStore = false;
    bool IsCoinsDouble = false;
    bool IsLevelSkip = false;
    bool IsShowMe = false;

    Admob_Ads();
    ~Admob_Ads() override;
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    // --- the game's moments: runs the steps AdStepsFor(event) names, in order.
    void OnGameEvent(AdEvent event);

    // --- rewards
    // The screen that pays `reward` registers here when it is created; a later
    // registration replaces the earlier one. A payer whose owner is gone counts as none.
    void SetRewardPayer(PendingReward reward, engine::Ref<engine::Component> owner,
                        std::function<void()> pay);
    // Sets the reward's flag, then asks for a video (ShowRewardedAds).
    void AskForReward(PendingReward reward);

    // --- placements
    void InitVideoAds();
    void InitAdmobBanner(const std::string& admobID);
    void showBanner();
    void hideBanner();
    // Position codes: 1 top-left, 2 bottom-right, 3 top centre, 4 bottom centre; any other
    // does nothing. Kept for binding to a control; the game itself moves by name.
    void ChangebannerPosition(int pos);
    void MoveBanner(AdScreenPosition position);
    void HandleOnAdLoadBanner();  // subscribed to the banner's load; nothing to do
    void HandleOnAdFailedToLoadBanner(const std::string& args);
    void InitAdmobRect(const std::string& AdmobRectID);
    void ShowAdmobRect();
    // Position codes: 1 top-right, 2 bottom-left, 3 top centre, 4 bottom centre; any other
    // does nothing (the two code tables differ for 1 and 2).
    void ChangeRectPosition(int pos);
    void MoveRect(AdScreenPosition position);
    void HideAdmobRect();

    // --- interstitials and rewarded videos
    void RequestInterstitial();
    void ShowInterstitial();
    // The video network first: no caller in the game, kept for binding to a control.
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
    // Start-up phases: the identifier set by testmode; the two full-screen display-ad
    // objects with their events subscribed; the video network's listener.
    void PickIdentifiers();
    void CreateInterstitial(engine::DisplayAds& display);
    void CreateRewarded(engine::DisplayAds& display);
    void ListenToVideoAds();
    void ClearFlags();
    bool& PendingFlag(PendingReward reward);
    engine::DisplayAds* Display() const;
    engine::VideoAds* Video() const;
    bool Online() const;

    std::unique_ptr<engine::InterstitialAd> interstitial;
    std::unique_ptr<engine::RewardedAd> rewardedAd;
    std::unique_ptr<engine::BannerView> bannerView;
    std::unique_ptr<engine::BannerView> BannerMedium;
    std::string gameid;       // the video-ad network's game id
    bool listening_ = false;  // registered with the video-ad network
    struct Payer {
        engine::Ref<engine::Component> owner;
        std::function<void()> pay;
    };
    std::array<Payer, kPendingRewardCount> payers_;
};

}  // namespace game
