#include "game/ads/admob_ads.h"

#include <stdexcept>

#include "engine/ads/ad_request.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/ads/video_ads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "game/garage/main_menu.h"
#include "game/level/game_manager.h"

namespace game {

engine::Ref<Admob_Ads> Admob_Ads::Instance;
std::string Admob_Ads::VideoInterId = "Interstitial_Android";
std::string Admob_Ads::VideoRewardedId = "Rewarded_Android";
bool Admob_Ads::IsCoinsMenu = false;
bool Admob_Ads::IsCoinsStore = false;
bool Admob_Ads::IsCoinsDouble = false;
bool Admob_Ads::IsLevelSkip = false;

namespace {

engine::AdPosition ScreenPosition(int code) {
    // BannerPosition and RectanglePosition share their members and values.
    switch (code) {
        case 0:
            return engine::AdPosition::TopLeft;
        case 1:
            return engine::AdPosition::Top;
        case 2:
            return engine::AdPosition::TopRight;
        case 3:
            return engine::AdPosition::BottomLeft;
        case 4:
            return engine::AdPosition::Bottom;
        default:
            return engine::AdPosition::BottomRight;
    }
}

// Runs `step`; a failure is written to the log (with `what`) and reported as false.
template <class F>
bool Logged(const char* what, F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Info(std::string(what) + ": " + e.what());
    } catch (...) {
        engine::Log::Info(std::string(what) + ": unknown failure");
    }
    return false;
}

// Runs `step`; a failure is dropped without a word.
template <class F>
void Quiet(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

Admob_Ads::Admob_Ads() = default;

Admob_Ads::~Admob_Ads() {
    if (listening_)
        if (engine::VideoAds* video = Video())
            video->RemoveListener(this);
}

void Admob_Ads::OnCreate() {
    if (Instance)
        return;  // a later manager neither replaces the first nor goes away
    Instance = this;
    engine().scenes().KeepAlive(gameObject());
}

engine::DisplayAds* Admob_Ads::Display() const {
    return engine().Find<engine::DisplayAds>();
}
engine::VideoAds* Admob_Ads::Video() const {
    return engine().Find<engine::VideoAds>();
}

bool Admob_Ads::Online() const {
    const engine::Device* device = engine().Find<engine::Device>();
    return !device || device->IsNetworkReachable();
}

void Admob_Ads::OnStart() {
    Logged("ads start-up", [this] {
        const IdentifierSet& ids = testmode ? testIds : liveIds;
        appId = ids.appId;
        adBannerId = ids.bannerId;
        adRectId = ids.rectId;
        adInterstitialId = ids.interstitialId;
        adRewardedId = ids.rewardedId;
        gameid = ids.videoGameId;
        engine::DisplayAds* display = Display();
        if (!display)
            throw std::runtime_error("the display-ad SDK is not available");

        interstitial = std::make_unique<engine::InterstitialAd>(*display, adInterstitialId);
        interstitial->OnAdFailedToLoad.Subscribe(
            [this](const std::string& m) { HandleOnAdFailedToLoad(m); });
        interstitial->OnAdClosed.Subscribe([this] { HandleOnAdClosed(); });

        rewardedAd = std::make_unique<engine::RewardedAd>(*display, adRewardedId);
        rewardedAd->OnAdLoaded.Subscribe([this] { HandleRewardedAdLoaded(); });
        rewardedAd->OnAdFailedToLoad.Subscribe(
            [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); });
        rewardedAd->OnAdOpening.Subscribe([this] { HandleRewardedAdOpening(); });
        rewardedAd->OnAdFailedToShow.Subscribe(
            [this](const std::string& m) { HandleRewardedAdFailedToShow(m); });
        rewardedAd->OnUserEarnedReward.Subscribe(
            [this](const engine::Reward& r) { HandleUserEarnedReward(r); });
        rewardedAd->OnAdClosed.Subscribe([this] { HandleRewardedAdClosed(); });

        engine::VideoAds* video = Video();
        if (!video)
            throw std::runtime_error("the video-ad network is not available");
        video->AddListener(this);
        listening_ = true;

        InitAdmobBanner(adBannerId);
        RequestInterstitial();
        RequestRewardedAds();
        InitVideoAds();
    });
}

void Admob_Ads::OnDisable() {
    if (bannerView)
        bannerView->Destroy();
    if (BannerMedium)
        BannerMedium->Destroy();
    bannerView.reset();
    BannerMedium.reset();
    StopAllRoutines();
    CancelInvoke();
}

void Admob_Ads::InitVideoAds() {
    if (engine::VideoAds* video = Video())
        video->Initialize(gameid, testmode);
}

void Admob_Ads::InitAdmobBanner(const std::string& admobID) {
    Logged("banner", [&] {
        if (!Online())
            return;
        engine::DisplayAds* display = Display();
        if (!display)
            throw std::runtime_error("the display-ad SDK is not available");
        bannerView = std::make_unique<engine::BannerView>(*display, admobID, engine::AdSize::Banner,
                                                          ScreenPosition(int(Position)));
        const engine::AdRequest request = engine::AdRequest::Builder().Build();
        bannerView->OnAdFailedToLoad.Subscribe(
            [this](const std::string& m) { HandleOnAdFailedToLoadBanner(m); });
        bannerView->OnAdLoaded.Subscribe([this] { HandleOnAdLoadBanner(); });
        bannerView->LoadAd(request);
        bannerView->Hide();
    });
}

void Admob_Ads::showBanner() {
    Quiet([this] {
        if (bannerView)
            bannerView->Show();
    });
}

void Admob_Ads::hideBanner() {
    Quiet([this] {
        if (bannerView)
            bannerView->Hide();
    });
}

void Admob_Ads::ChangebannerPosition(int pos) {
    Quiet([&] {
        if (!bannerView)
            return;
        switch (pos) {
            case 1:
                bannerView->SetPosition(engine::AdPosition::TopLeft);
                break;
            case 2:
                bannerView->SetPosition(engine::AdPosition::BottomRight);
                break;
            case 3:
                bannerView->SetPosition(engine::AdPosition::Top);
                break;
            case 4:
                bannerView->SetPosition(engine::AdPosition::Bottom);
                break;
            default:
                break;
        }
    });
}

void Admob_Ads::HandleOnAdLoadBanner() {}

void Admob_Ads::HandleOnAdFailedToLoadBanner(const std::string& args) {
    Quiet(
        [&] { engine::Log::Info("HandleFailedToReceiveAd event received with message: " + args); });
}

void Admob_Ads::InitAdmobRect(const std::string& AdmobRectID) {
    Logged("rectangle", [&] {
        engine::DisplayAds* display = Display();
        if (!display)
            throw std::runtime_error("the display-ad SDK is not available");
        // A rectangle is made at every driving-scene start; the one before it is released
        // so that views do not pile up over a long session.
        if (BannerMedium)
            BannerMedium->Destroy();
        BannerMedium = std::make_unique<engine::BannerView>(*display, AdmobRectID,
                                                            engine::AdSize::MediumRectangle,
                                                            ScreenPosition(int(RectPosition)));
        BannerMedium->LoadAd(engine::AdRequest::Builder().Build());
        BannerMedium->Hide();
    });
}

void Admob_Ads::ShowAdmobRect() {
    Quiet([this] {
        if (BannerMedium)
            BannerMedium->Show();
    });
}

void Admob_Ads::ChangeRectPosition(int pos) {
    Quiet([&] {
        if (!BannerMedium)
            return;
        switch (pos) {
            case 1:
                BannerMedium->SetPosition(engine::AdPosition::TopRight);
                break;
            case 2:
                BannerMedium->SetPosition(engine::AdPosition::BottomLeft);
                break;
            case 3:
                BannerMedium->SetPosition(engine::AdPosition::Top);
                break;
            case 4:
                BannerMedium->SetPosition(engine::AdPosition::Bottom);
                break;
            default:
                break;
        }
    });
}

void Admob_Ads::HideAdmobRect() {
    Quiet([this] {
        if (BannerMedium)
            BannerMedium->Hide();
    });
}

void Admob_Ads::RequestInterstitial() {
    Logged("interstitial request", [this] {
        if (Online() && interstitial)
            interstitial->LoadAd(engine::AdRequest::Builder().Build());
    });
}

void Admob_Ads::ShowInterstitial() {
    Logged("interstitial", [this] {
        if (interstitial && interstitial->IsLoaded()) {
            interstitial->Show();
        } else if (engine::VideoAds* video = Video(); video && video->IsReady()) {
            video->Show(VideoInterId);
        }
    });
}

void Admob_Ads::ShowInterstitialOnChangePeriority() {
    Logged("interstitial", [this] {
        if (engine::VideoAds* video = Video(); video && video->IsReady()) {
            video->Show(VideoInterId);
        } else if (interstitial && interstitial->IsLoaded()) {
            interstitial->Show();
        }
    });
}

void Admob_Ads::HandleOnAdFailedToLoad(const std::string& args) {
    Logged("interstitial", [&] { engine::Log::Info("Interstitial Failed to load: " + args); });
}

void Admob_Ads::HandleOnAdClosed() {
    RequestInterstitial();
}

void Admob_Ads::RequestRewardedAds() {
    Logged("rewarded request", [this] {
        if (Online() && rewardedAd)
            rewardedAd->LoadAd(engine::AdRequest::Builder().Build());
    });
}

void Admob_Ads::ShowRewardedAds() {
    Logged("rewarded", [this] {
        if (engine::VideoAds* video = Video(); video && video->IsReady()) {
            video->Show(VideoRewardedId);
        } else if (rewardedAd && rewardedAd->IsLoaded()) {
            rewardedAd->Show();
        }
        // Nothing ready: the flag the caller set stays pending.
    });
}

void Admob_Ads::HandleRewardedAdLoaded() {}
void Admob_Ads::HandleRewardedAdFailedToLoad(const std::string&) {
    ClearFlags();
}
void Admob_Ads::HandleRewardedAdOpening() {}
void Admob_Ads::HandleRewardedAdFailedToShow(const std::string&) {}

void Admob_Ads::HandleUserEarnedReward(const engine::Reward&) {
    Logged("reward", [this] { PayRewards(); });
}

void Admob_Ads::HandleRewardedAdClosed() {
    RequestRewardedAds();
}

void Admob_Ads::OnVideoAdReady(const std::string&) {}
void Admob_Ads::OnVideoAdError(const std::string&) {}
void Admob_Ads::OnVideoAdStart(const std::string&) {}

void Admob_Ads::OnVideoAdFinish(const std::string&, engine::ShowResult showResult) {
    if (showResult == engine::ShowResult::Finished) {
        Logged("reward", [this] { PayRewards(); });
    } else {
        ClearFlags();
    }
}

void Admob_Ads::ClearFlags() {
    IsCoinsMenu = IsCoinsStore = IsCoinsDouble = IsLevelSkip = false;
}

void Admob_Ads::PayRewards() {
    struct Entry {
        bool* flag;
        const char* name;
        bool (*pay)();
    };
    static const Entry kOrder[] = {
        {&IsCoinsMenu, "menu coins",
         [] {
             MainMenu* menu = MainMenu::Instance.get();
             if (menu)
                 menu->RewardCoins(200);
             return menu != nullptr;
         }},
        {&IsCoinsStore, "store coins",
         [] {
             MainMenu* menu = MainMenu::Instance.get();
             if (menu)
                 menu->RewardCoins(250);
             return menu != nullptr;
         }},
        {&IsCoinsDouble, "double coins",
         [] {
             GameManager* gm = GameManager::Instance.get();
             if (gm)
                 gm->RewardDoubleCoins();
             return gm != nullptr;
         }},
        {&IsLevelSkip, "level skip",
         [] {
             GameManager* gm = GameManager::Instance.get();
             if (gm)
                 gm->RewardSkipLevel();
             return gm != nullptr;
         }},
    };
    for (const Entry& e : kOrder) {
        if (!*e.flag)
            continue;
        *e.flag = false;
        // A reward whose screen is gone is dropped, and the others of this pass are still
        // paid: a menu reward left pending must not swallow a level skip watched later.
        if (!e.pay())
            engine::Log::Info(std::string("reward dropped: the screen that asked for ") + e.name +
                              " is gone");
    }
}

}  // namespace game
