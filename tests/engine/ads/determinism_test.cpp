// The same session of ad use, frame for frame, gives the same events in the same frames:
// the ads follow the engine's clock only, never the wall clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads_fixture.h"

namespace {

using spoton_test::AdsWorld;

// A session of both SDKs with uneven frames (drawn from the engine's seeded random),
// handlers that call back in, fill and network switched while loads are under way.
std::vector<std::string> RunSession() {
    AdsWorld w;
    engine::BannerView banner(*w.display, "unit-banner", engine::AdSize::Banner,
                              engine::AdPosition::Bottom);
    engine::InterstitialAd interstitial(*w.display, "unit-interstitial");
    engine::RewardedAd rewarded(*w.display, "unit-rewarded");
    w.log.Watch(banner, "banner");
    w.log.Watch(interstitial, "interstitial");
    w.log.Watch(rewarded, "rewarded");
    interstitial.OnAdLoaded.Subscribe([&] { interstitial.Show(); });
    interstitial.OnAdClosed.Subscribe([&] { rewarded.LoadAd({}); });
    rewarded.OnAdLoaded.Subscribe([&] { rewarded.Show(); });
    rewarded.OnAdClosed.Subscribe([&] { w.video->Show(spoton_test::kRewardedPlacement); });
    w.screen->SetAutoFinish(true);

    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            w.e.TickSeconds(w.e.random().Range(0.005f, 0.05f));
    };
    w.video->Initialize("1234567", false);
    banner.LoadAd({});
    w.display->SetFill(false);
    interstitial.LoadAd({});  // no fill
    frames(30);
    w.display->SetFill(true);
    interstitial.LoadAd({});  // shows itself, and the chain runs from there
    frames(20);
    w.screen->Close();
    frames(2);  // the rewarded ad's load is under way
    w.device->SetNetworkReachable(false);
    frames(10);
    w.device->SetNetworkReachable(true);
    frames(1500);  // the rewarded ad plays out, then the video
    return w.log.lines;
}

TEST(AdsDeterminism, TheSameSessionGivesTheSameEventsInTheSameFrames) {
    const std::vector<std::string> first = RunSession();
    const std::vector<std::string> second = RunSession();
    EXPECT_EQ(first, second);
    // The session went the whole way.
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.back().find("video"), std::string::npos) << first.back();
    EXPECT_NE(std::find_if(first.begin(), first.end(),
                           [](const std::string& l) {
                               return l.find("rewarded earned 1 reward") != std::string::npos;
                           }),
              first.end());
}

}  // namespace
