#pragma once
// The display-ad SDK, as a local stand-in: banner views (banner_view.h), interstitials
// (interstitial_ad.h) and rewarded ads (rewarded_ad.h) served from inside the game, with
// fill, load latency and network reachability simulated. Provided as an engine service and
// module (Install); the ads are created by the game with it:
//
//   auto& ads = engine().Get<engine::DisplayAds>();
//   banner_ = std::make_unique<engine::BannerView>(ads, unitId, engine::AdSize::Banner,
//                                                  engine::AdPosition::Bottom);
//   banner_->OnAdLoaded.Subscribe([this] { ... });
//   banner_->LoadAd(engine::AdRequest::Builder().Build());
//
// Loading. LoadAd settles the outcome at once, from what holds at that moment: the network
// (the engine's Device service, device.h; with no Device the network counts as reachable)
// and the fill switch. It is reported after loadLatency() seconds of REAL time (the game
// sits at time scale 0.01 while it waits):
//   network unreachable   OnAdFailedToLoad("No network connection")
//   fill off              OnAdFailedToLoad("No fill")
//   otherwise             the ad is loaded, then OnAdLoaded
// A load replaces what was loaded before (a failed reload leaves the ad unloaded). LoadAd
// while a load is under way, or on a destroyed ad, is ignored and logged.
//
// Events. Every event of every display ad is queued and delivered in this module's
// BeginFrame (ad_dispatcher.h), on the main thread, in the order things happened. State
// changes when things happen (IsLoaded() turns true just before OnAdLoaded is delivered;
// Show() holds the screen at once, OnAdOpening follows in the next frame), so getters are
// always current. A handler may call back into any ad (Show from OnAdLoaded, LoadAd from
// OnAdClosed) or destroy the ad that raised the event; what it causes is delivered later
// (by this SDK in the next frame; the video network, whose hook runs after this one, may
// deliver its own reports in the same frame). A handler that throws is caught and logged.
// A destroyed ad raises nothing more.
//
// Ads register here while they live (for drawing and the console); the service outlives
// them in the game (the engine keeps it past every scene object). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_dispatcher.h"
#include "engine/ads/reward.h"
#include "engine/core/engine_module.h"
#include "engine/core/life_token.h"

namespace engine {

class BannerView;
class DisplayAd;
class Engine;
class FullScreenAds;

class DisplayAds : public EngineModule {
  public:
    // Real seconds from LoadAd to its report, by default.
    static constexpr double kDefaultLoadLatencySeconds = 0.3;
    // How a rewarded display ad plays: a video of this many real seconds, skippable (which
    // closes it without the reward) after kRewardedSkipAfterSeconds.
    static constexpr double kRewardedVideoSeconds = 15.0;
    static constexpr double kRewardedSkipAfterSeconds = 5.0;

    explicit DisplayAds(Engine& engine);
    ~DisplayAds() override;
    DisplayAds(const DisplayAds&) = delete;
    DisplayAds& operator=(const DisplayAds&) = delete;

    // Provides the service to `engine` (which keeps it) and adds it as a module, after the
    // full-screen coordinator (FullScreenAds::Install). Once per engine.
    static DisplayAds& Install(Engine& engine);

    // Whether loads find an ad. Default on. The console's `ads fill display on|off`.
    bool fill() const { return fill_; }
    void SetFill(bool fill) { fill_ = fill; }
    // Real seconds from LoadAd to its report; default 0.3. Negative or non-finite values
    // give 0. Loads already under way keep their time.
    double loadLatency() const { return loadLatencySeconds_; }
    void SetLoadLatency(double seconds);
    // What rewarded ads grant. Default {"reward", 1}.
    const Reward& reward() const { return reward_; }
    void SetReward(Reward reward) { reward_ = std::move(reward); }

    // The network as the SDK sees it now.
    bool IsNetworkReachable() const;

    // The live banner views, in creation order (drawing order: later ones on top).
    std::vector<const BannerView*> Banners() const;
    // Every live display ad, in creation order.
    const std::vector<DisplayAd*>& ads() const { return ads_; }

    FullScreenAds& fullScreen() const { return fullScreen_; }
    Engine& engine() const { return engine_; }

    // Delivers the due load reports and the queued events (see the top).
    void BeginFrame() override;

  private:
    friend class DisplayAd;
    void Register(DisplayAd& ad);
    void Unregister(DisplayAd& ad);
    // The outcome of a load asked for now: an error message, or nothing for a fill.
    std::optional<std::string> SettleLoad() const;

    Engine& engine_;               // its clock and its Device service
    FullScreenAds& fullScreen_;    // the screen shared with the video network
    AdDispatcher dispatcher_;      // load timers and queued events
    std::vector<DisplayAd*> ads_;  // live ads, creation order
    Reward reward_;                // default {"reward", 1}
    double loadLatencySeconds_ = kDefaultLoadLatencySeconds;  // real s, >= 0
    bool fill_ = true;                                        // default on
};

}  // namespace engine
