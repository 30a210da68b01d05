#pragma once
// What every display ad shares (BannerView, InterstitialAd, RewardedAd): its ad unit id,
// loading (see display_ads.h for the outcomes and their timing), OnAdLoaded and
// OnAdFailedToLoad, and Destroy.
//
// An ad is created with the DisplayAds service and registers there while it lives; it can
// be neither copied nor moved. Destroy() ends it for good: the load under way and the
// events not yet delivered are dropped, an ad on show leaves the screen without OnAdClosed,
// and every later call is ignored and logged. Deleting the object does the same, silently.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/ads/ad_dispatcher.h"
#include "engine/ads/ad_event.h"
#include "engine/ads/ad_request.h"
#include "engine/core/life_token.h"

namespace engine {

class BannerView;
class DisplayAds;

// A full-screen display ad as the console's `ads` command reports it.
struct FullScreenAdState {
    bool exists = false;   // the ad was created and not destroyed. Default false.
    bool loaded = false;   // IsLoaded(). Default false.
    bool showing = false;  // on the screen now. Default false.
};

class DisplayAd {
  public:
    virtual ~DisplayAd();
    DisplayAd(const DisplayAd&) = delete;
    DisplayAd& operator=(const DisplayAd&) = delete;

    // Raised when a load found an ad (IsLoaded() is already true).
    AdEvent<> OnAdLoaded{"OnAdLoaded"};
    // Raised when a load failed: "No network connection" or "No fill".
    AdEvent<std::string> OnAdFailedToLoad{"OnAdFailedToLoad"};

    // Asks for an ad (see display_ads.h). `request` carries no targeting yet.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // A load was asked for and has not reported yet.
    bool isLoading() const { return loadTimer_ != 0; }
    bool destroyed() const { return destroyed_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // "banner 'unit'", "interstitial 'unit'" ... (log lines)
    std::string Describe() const;

    void Destroy();

    // This ad as a banner view, or null.
    virtual const BannerView* AsBanner() const { return nullptr; }

  protected:
    // `kind`: "banner", "interstitial" or "rewarded ad" (log lines); a string literal.
    DisplayAd(DisplayAds& ads, std::string adUnitId, const char* kind);

    // The service, or null once it is gone (then every call is logged and ignored).
    DisplayAds* service() const { return ads_; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }
    // Logs a warning "ads: <what this ad is> <message>" and returns true when the ad can no
    // longer act (destroyed or without service).
    bool Unusable(std::string_view call) const;
    // The ad's load is used up (an interstitial or rewarded ad went on show).
    void ConsumeLoad() { loaded_ = false; }

    // Queues `event` with `args` for the next delivery; it is not delivered when the ad was
    // destroyed meanwhile.
    template <class... A>
    void Post(AdEvent<A...>& event, std::type_identity_t<A>... args) {
        PostCall(event.name(), [this, &event, args...] {
            if (!destroyed_)
                event.Raise(*token_, Describe(), args...);
        });
    }

    // Called by Destroy() before the ad is marked destroyed (leave the screen ...).
    virtual void OnDestroying() {}

  private:
    friend class DisplayAds;
    void PostCall(const char* what, std::function<void()> deliver);
    void SettleLoadReport(std::optional<std::string> error);

    DisplayAds* ads_;       // the service; null once it is gone
    std::string adUnitId_;  // as given
    const char* kind_;      // "banner", "interstitial", "rewarded ad"
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();  // dies with the ad
    AdDispatcher::TimerId loadTimer_ = 0;  // the load under way; 0 when none
    bool loaded_ = false;                  // a loaded ad is ready to show. Default false.
    bool destroyed_ = false;               // Destroy() ran. Default false.
};

}  // namespace engine
