#pragma once
// An engine with a Device (recording backend) and both ad SDKs installed, stepped by hand
// in headless frames of 1/60 s, and recorders that write every ad event as a line
// "<frame> <event>" so a test can compare whole sequences.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/ads/video_ads.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/recording_platform.h"

namespace spoton_test {

inline const char* ResultName(engine::ShowResult r) {
    switch (r) {
        case engine::ShowResult::Failed:
            return "Failed";
        case engine::ShowResult::Skipped:
            return "Skipped";
        case engine::ShowResult::Finished:
            return "Finished";
    }
    return "?";
}

// Every event of the ads it watches, as "<frame> <event>", in delivery order.
class EventLog : public engine::VideoAdsListener {
  public:
    explicit EventLog(const engine::Engine& e) : e_(e) {}

    void Add(const std::string& line) {
        lines.push_back(std::to_string(e_.time().frameCount()) + " " + line);
    }
    // The lines without their frame numbers.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }

    void Watch(engine::DisplayAd& ad, const std::string& name) {
        ad.OnAdLoaded.Subscribe([this, name] { Add(name + " loaded"); });
        ad.OnAdFailedToLoad.Subscribe(
            [this, name](const std::string& m) { Add(name + " failed to load: " + m); });
    }
    void Watch(engine::InterstitialAd& ad, const std::string& name) {
        Watch(static_cast<engine::DisplayAd&>(ad), name);
        ad.OnAdOpening.Subscribe([this, name] { Add(name + " opening"); });
        ad.OnAdClosed.Subscribe([this, name] { Add(name + " closed"); });
    }
    void Watch(engine::RewardedAd& ad, const std::string& name) {
        Watch(static_cast<engine::DisplayAd&>(ad), name);
        ad.OnAdOpening.Subscribe([this, name] { Add(name + " opening"); });
        ad.OnAdFailedToShow.Subscribe(
            [this, name](const std::string& m) { Add(name + " failed to show: " + m); });
        ad.OnUserEarnedReward.Subscribe([this, name](const engine::Reward& r) {
            Add(name + " earned " + std::to_string(r.amount) + " " + r.type);
        });
        ad.OnAdClosed.Subscribe([this, name] { Add(name + " closed"); });
    }

    void OnVideoAdReady(const std::string& p) override { Add("video ready " + p); }
    void OnVideoAdError(const std::string& m) override { Add("video error: " + m); }
    void OnVideoAdStart(const std::string& p) override { Add("video start " + p); }
    void OnVideoAdFinish(const std::string& p, engine::ShowResult r) override {
        Add("video finish " + p + " " + ResultName(r));
    }

    std::vector<std::string> lines;  // "<frame> <event>", delivery order

  private:
    const engine::Engine& e_;
};

// The game's two placements.
inline constexpr const char* kInterstitialPlacement = "Interstitial_Android";
inline constexpr const char* kRewardedPlacement = "Rewarded_Android";

// The engine and its ads, for fixtures and for table cases that each need a fresh one.
struct AdsWorld {
    AdsWorld() {
        engine::Log::SetEchoToStderr(false);
        engine::Log::TakeLines();
        device = &e.Provide<engine::Device>(
            std::make_unique<engine::Device>(std::make_unique<engine::RecordingPlatform>()));
        display = &engine::DisplayAds::Install(e);
        video = &engine::VideoAds::Install(e);
        screen = &e.Get<engine::FullScreenAds>();
        video->AddPlacement(engine::VideoPlacement::Interstitial(kInterstitialPlacement), true);
        video->AddPlacement(engine::VideoPlacement::Rewarded(kRewardedPlacement));
        video->AddListener(&log);
    }
    ~AdsWorld() { engine::Log::SetEchoToStderr(true); }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    // Whole headless frames until `seconds` of real time have passed.
    void Wait(double seconds) { e.RunFor(seconds); }
    void SetOnline(bool online) { device->SetNetworkReachable(online); }
    // Loads `ad` and waits past the display latency.
    void Load(engine::DisplayAd& ad) {
        ad.LoadAd(engine::AdRequest::Builder().Build());
        Wait(display->loadLatency() + 0.05);
    }
    // Initializes the video network and waits until both placements are ready.
    void StartVideo() {
        video->Initialize("1234567", false);
        Wait(video->loadLatency() + 0.05);
    }
    // Whether a log line written since the last call contains `text`.
    static bool Logged(const std::string& text) {
        const auto lines = engine::Log::TakeLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    engine::Engine e;
    engine::Device* device = nullptr;
    engine::DisplayAds* display = nullptr;
    engine::VideoAds* video = nullptr;
    engine::FullScreenAds* screen = nullptr;
    EventLog log{e};
};

struct AdsFixture : ::testing::Test, AdsWorld {};

}  // namespace spoton_test
