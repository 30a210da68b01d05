/*
 * Carries out the game's ad steps on two networks, display ads and video ads, and pays the rewards
 * that players earn by watching. OnCreate registers the first manager and keeps it across scenes;
 * OnStart then picks the identifiers, builds the ads and sends the first requests. From there
 * OnGameEvent walks the policy's steps, while AskForReward raises a pending flag and shows a
 * rewarded ad. The ad callbacks come back later and either pay the raised flags through PayRewards
 * or clear them. Most SDK calls run inside Logged or Quiet, so an exception from an ad does not
 * reach the game.
 */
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

namespace game {

namespace {

engine::AdPosition ScreenPosition(AdScreenPosition position) {
    switch (position) {
        case AdScreenPosition::TopLeft:
            return engine::AdPosition::TopLeft;
        case AdScreenPosition::TopCenter:
            return engine::AdPosition::Top;
        case AdScreenPosition::TopRight:
            return engine::AdPosition::TopRight;
        case AdScreenPosition::BottomLeft:
            return engine::AdPosition::BottomLeft;
        case AdScreenPosition::BottomCenter:
            return engine::AdPosition::Bottom;
        case AdScreenPosition::BottomRight:
            // Leaves the switch for the shared return below, which also catches a number outside
            // the enum, since the positions can come from scene-set fields.
            break;
    }
    return engine::AdPosition::BottomRight;
}

// Runs `step`; a failure is written to the log (with `what`) and reported as false.
template <class F>
bool Logged(const char* what, F&& step) {
    // Anything thrown stops here, and the rest of that step is skipped. An early return inside the
    // step still counts as success, so true means "did not throw", not "an ad was requested".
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
    // The flag is set only once AddListener has returned, so a manager that never registered has
    // nothing to take back. The network is looked up again because it may no longer be provided at
    // this point.
    if (listening_)
        if (engine::VideoAds* video = Video())
            video->RemoveListener(this);
}

void Admob_Ads::OnCreate() {
    if (Instance(engine()))
        return;  // a later manager neither replaces the first nor goes away
    // Registering comes before KeepAlive, and both are for the first manager only: a copy in a
    // scene loaded later finds Instance() set and returns above.
    SceneControllers::Set(*this);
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
    // Without a Device service the answer is true, so requests go out and the SDK reports the
    // outcome.
    return !device || device->IsNetworkReachable();
}

void Admob_Ads::OnStart() {
    // The order counts. Identifiers come first because the ad objects are built with them, and the
    // objects must exist before the requests load them. A throw ends the whole sequence: with no
    // display SDK nothing is built, and with no video network the interstitial and rewarded
    // objects exist but no banner or first request follows. A failure within the banner step is
    // caught there, so the requests after it still run.
    Logged("ads start-up", [this] {
        PickIdentifiers();
        engine::DisplayAds* display = Display();
        if (!display)
            throw std::runtime_error("the display-ad SDK is not available");
        CreateInterstitial(*display);
        CreateRewarded(*display);
        ListenToVideoAds();
        InitAdmobBanner(adBannerId);
        RequestInterstitial();
        RequestRewardedAds();
        InitVideoAds();
    });
}

void Admob_Ads::PickIdentifiers() {
    // Copies the chosen set into the working fields, which the rest of the class reads. Changing
    // testmode later has no effect on them until this runs again.
    const IdentifierSet& ids = testmode ? testIds : liveIds;
    appId = ids.appId;
    adBannerId = ids.bannerId;
    adRectId = ids.rectId;
    adInterstitialId = ids.interstitialId;
    adRewardedId = ids.rewardedId;
    gameid = ids.videoGameId;
}

void Admob_Ads::CreateInterstitial(engine::DisplayAds& display) {
    interstitial = std::make_unique<engine::InterstitialAd>(display, adInterstitialId);
    // The handlers capture this and are attached before any load is requested, so the first result
    // already finds them.
    interstitial->OnAdFailedToLoad.Subscribe(
        [this](const std::string& m) { HandleOnAdFailedToLoad(m); });
    interstitial->OnAdClosed.Subscribe([this] { HandleOnAdClosed(); });
}

void Admob_Ads::CreateRewarded(engine::DisplayAds& display) {
    // Assigning the member destroys an earlier rewarded ad, if there was one. The manager owns the
    // object, and its handlers call back into the manager.
    rewardedAd = std::make_unique<engine::RewardedAd>(display, adRewardedId);
    rewardedAd->OnAdLoaded.Subscribe([this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnAdFailedToLoad.Subscribe(
        [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); });
    rewardedAd->OnAdOpening.Subscribe([this] { HandleRewardedAdOpening(); });
    rewardedAd->OnAdFailedToShow.Subscribe(
        [this](const std::string& m) { HandleRewardedAdFailedToShow(m); });
    rewardedAd->OnUserEarnedReward.Subscribe(
        [this](const engine::Reward& r) { HandleUserEarnedReward(r); });
    rewardedAd->OnAdClosed.Subscribe([this] { HandleRewardedAdClosed(); });
}

void Admob_Ads::ListenToVideoAds() {
    engine::VideoAds* video = Video();
    if (!video)
        throw std::runtime_error("the video-ad network is not available");
    video->AddListener(this);
    // Set after AddListener so that the destructor removes only a registration that was really
    // made.
    listening_ = true;
}

void Admob_Ads::OnDisable() {
    if (bannerView)
        bannerView->Destroy();
    if (BannerMedium)
        BannerMedium->Destroy();
    // With the pointers null, later show, hide and move steps do nothing until a new view is
    // created. The interstitial and rewarded ads are kept.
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
        // Offline, no view is made and bannerView stays as it was; if it is null, later banner
        // steps pass silently.
        if (!Online())
            return;
        engine::DisplayAds* display = Display();
        if (!display)
            throw std::runtime_error("the display-ad SDK is not available");
        bannerView = std::make_unique<engine::BannerView>(*display, admobID, engine::AdSize::Banner,
                                                          ScreenPosition(Position));
        const engine::AdRequest request = engine::AdRequest::Builder().Build();
        // Both handlers are attached before LoadAd, so a result that arrives at once is not
        // missed.
        bannerView->OnAdFailedToLoad.Subscribe(
            [this](const std::string& m) { HandleOnAdFailedToLoadBanner(m); });
        bannerView->OnAdLoaded.Subscribe([this] { HandleOnAdLoadBanner(); });
        bannerView->LoadAd(request);
        // Loading must not put the banner on screen by itself; it waits for a ShowBanner step.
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
    // These numbers are a separate code, not AdScreenPosition values: 1 means top-left here, while
    // the enum's 1 is TopCenter. Other numbers leave the banner where it is.
    switch (pos) {
        case 1:
            return MoveBanner(AdScreenPosition::TopLeft);
        case 2:
            return MoveBanner(AdScreenPosition::BottomRight);
        case 3:
            return MoveBanner(AdScreenPosition::TopCenter);
        case 4:
            return MoveBanner(AdScreenPosition::BottomCenter);
        default:
            return;
    }
}

void Admob_Ads::MoveBanner(AdScreenPosition position) {
    Quiet([&] {
        // Moves only the existing view. The Position field is unchanged, so a banner created later
        // starts from that field again.
        if (bannerView)
            bannerView->SetPosition(ScreenPosition(position));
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
        BannerMedium = std::make_unique<engine::BannerView>(
            *display, AdmobRectID, engine::AdSize::MediumRectangle, ScreenPosition(RectPosition));
        BannerMedium->LoadAd(engine::AdRequest::Builder().Build());
        // Kept hidden from the start of the level until a pause or level-end step shows it.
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
    // Differs from the banner's numbering: 1 is top-right and 2 is bottom-left here, against
    // top-left and bottom-right there.
    switch (pos) {
        case 1:
            return MoveRect(AdScreenPosition::TopRight);
        case 2:
            return MoveRect(AdScreenPosition::BottomLeft);
        case 3:
            return MoveRect(AdScreenPosition::TopCenter);
        case 4:
            return MoveRect(AdScreenPosition::BottomCenter);
        default:
            return;
    }
}

void Admob_Ads::MoveRect(AdScreenPosition position) {
    Quiet([&] {
        // RectPosition keeps its value, so the rectangle made at the next level start begins there
        // and not where this one was moved.
        if (BannerMedium)
            BannerMedium->SetPosition(ScreenPosition(position));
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
        // The display ad goes first and the video is the fallback. With neither ready the call
        // does nothing, and the game carries on without an ad.
        if (interstitial && interstitial->IsLoaded()) {
            interstitial->Show();
        } else if (engine::VideoAds* video = Video(); video && video->IsReady()) {
            video->Show(VideoInterId);
        }
    });
}

void Admob_Ads::ShowInterstitialOnChangePeriority() {
    Logged("interstitial", [this] {
        // Same choice as ShowInterstitial with the order reversed: video first, display ad as the
        // fallback.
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
    // Asks for the next ad as soon as this one closes, so that one can be loaded by the time
    // ShowInterstitial is called again.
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
        // Rewarded ads prefer the video network, unlike ShowInterstitial. The result comes back
        // through OnVideoAdFinish or HandleUserEarnedReward depending on the branch, and both end
        // in PayRewards.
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
    // Drops every pending reward, not just one, so that a later ad does not pay for a request made
    // before the failure.
    ClearFlags();
}
void Admob_Ads::HandleRewardedAdOpening() {}
void Admob_Ads::HandleRewardedAdFailedToShow(const std::string&) {}

void Admob_Ads::HandleUserEarnedReward(const engine::Reward&) {
    // Payers are outside code that may throw; Logged keeps such an exception from travelling back
    // into the ad SDK.
    Logged("reward", [this] { PayRewards(); });
}

void Admob_Ads::HandleRewardedAdClosed() {
    RequestRewardedAds();
}

void Admob_Ads::OnVideoAdReady(const std::string&) {}
void Admob_Ads::OnVideoAdError(const std::string&) {}
void Admob_Ads::OnVideoAdStart(const std::string&) {}

void Admob_Ads::OnVideoAdFinish(const std::string&, engine::ShowResult showResult) {
    // Only a video watched to the end pays, and with no flag raised the pass does nothing. Any
    // other result withdraws all pending rewards.
    if (showResult == engine::ShowResult::Finished) {
        Logged("reward", [this] { PayRewards(); });
    } else {
        ClearFlags();
    }
}

void Admob_Ads::OnGameEvent(AdEvent event) {
    // Each step handles its own failure, so one that fails does not hold up the next. LevelWon,
    // for example, runs ShowInterstitial, showBanner, MoveBanner to the top-left, ShowAdmobRect
    // and MoveRect to the bottom-left.
    for (const AdStep& step : AdStepsFor(event)) {
        switch (step.action) {
            case AdAction::ShowInterstitial:
                ShowInterstitial();
                break;
            case AdAction::ShowBanner:
                showBanner();
                break;
            case AdAction::HideBanner:
                hideBanner();
                break;
            case AdAction::MoveBanner:
                MoveBanner(step.position);
                break;
            case AdAction::CreateRect:
                InitAdmobRect(adRectId);
                break;
            case AdAction::ShowRect:
                ShowAdmobRect();
                break;
            case AdAction::HideRect:
                HideAdmobRect();
                break;
            case AdAction::MoveRect:
                MoveRect(step.position);
                break;
        }
    }
}

bool& Admob_Ads::PendingFlag(PendingReward reward) {
    // Returns a reference, so callers read and write the member itself. This switch is the one
    // place that ties a PendingReward to its flag, and values without a case of their own end at
    // IsShowMe.
    switch (reward) {
        case PendingReward::CoinsMenu:
            return IsCoinsMenu;
        case PendingReward::CoinsStore:
            return IsCoinsStore;
        case PendingReward::CoinsDouble:
            return IsCoinsDouble;
        case PendingReward::LevelSkip:
            return IsLevelSkip;
        case PendingReward::ShowMe:
            break;
    }
    return IsShowMe;
}

void Admob_Ads::SetRewardPayer(PendingReward reward, engine::Ref<engine::Component> owner,
                               std::function<void()> pay) {
    // One payer is held per reward, so registering again replaces the earlier screen. The owner is
    // stored beside the function to let PayRewards tell whether that screen still exists.
    payers_[int(reward)] = Payer{std::move(owner), std::move(pay)};
}

void Admob_Ads::AskForReward(PendingReward reward) {
    // Raised before the ad is shown, because PayRewards looks only at flags that are up when the
    // result arrives.
    PendingFlag(reward) = true;
    ShowRewardedAds();
}

void Admob_Ads::ClearFlags() {
    IsCoinsMenu = IsCoinsStore = IsCoinsDouble = IsLevelSkip = IsShowMe = false;
}

void Admob_Ads::PayRewards() {
    // Indexed by the same number as PendingReward and payers_, so the names must stay in the
    // enum's order.
    static constexpr const char* kNames[kPendingRewardCount] = {
        "menu coins", "store coins", "double coins", "level skip", "show me"};
    for (int i = 0; i < kPendingRewardCount; ++i) {
        bool& flag = PendingFlag(PendingReward(i));
        if (!flag)
            continue;
        // Lowered before the payer runs. If the payer throws, this reward is not paid a second
        // time, and flags later in the loop stay up for the next pass. If it asks for the same
        // reward again, the newly raised flag survives.
        flag = false;
        // A reward whose screen is gone is dropped, and the others of this pass are still
        // paid: a menu reward left pending must not swallow a level skip watched later.
        const Payer& payer = payers_[i];
        if (payer.owner && payer.pay) {
            // Registering from inside the call overwrites payers_[i], which would destroy the
            // function while it is running; the local copy lives until the call returns.
            const std::function<void()> pay = payer.pay;  // the call may register anew
            pay();
        } else
            engine::Log::Info(std::string("reward dropped: the screen that asked for ") +
                              kNames[i] + " is gone");
    }
}

}  // namespace game
