// The display-ad SDK: loads and their outcomes on real time, banner views on screen,
// interstitials and rewarded ads through a show, and how events reach the game.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "ads_fixture.h"
#include "engine/ads/ad_layout.h"
#include "engine/ui/design_screen.h"

namespace {

using engine::AdPosition;
using engine::AdSize;
using engine::BannerView;
using engine::InterstitialAd;
using engine::RewardedAd;
using spoton_test::AdsFixture;

// The design screen of a new engine (a 1920x1080 window), design px.
constexpr engine::Vec2 kScreen = engine::DesignScreen::kLandscape;

using DisplayLoads = AdsFixture;

// Fill and network are read once, inside LoadAd, and the report then waits out the latency. Every
// case changes fill right after the call, and the last two change the network as well. In the
// first case fill goes from true to false, so a load that looked again after 0.3 s would report
// "No fill" where "ad loaded" is expected.
TEST_F(DisplayLoads, SettleWhenAskedForAndReportAfterTheLatency) {
    struct Case {
        const char* reason;
        bool fill;
        bool onlineAtRequest;
        bool onlineAfterRequest;
        const char* expected;  // the one event after the latency
    };
    const Case cases[] = {
        {"fill and network", true, true, true, "ad loaded"},
        {"no fill", false, true, true, "ad failed to load: No fill"},
        {"offline", true, false, false, "ad failed to load: No network connection"},
        {"offline wins over no fill", false, false, false,
         "ad failed to load: No network connection"},
        {"the network drops after the request: already settled", true, true, false, "ad loaded"},
        {"the network returns after the request: already settled", true, false, true,
         "ad failed to load: No network connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The cases share the fixture's log and SDK. Each one therefore empties the log and sets
        // fill and network itself before its request, or it would inherit what the previous case
        // left behind.
        log.lines.clear();
        display->SetFill(c.fill);
        SetOnline(c.onlineAtRequest);
        InterstitialAd ad(*display, "unit-interstitial");
        log.Watch(ad, "ad");
        ad.LoadAd(engine::AdRequest::Builder().Build());
        SetOnline(c.onlineAfterRequest);
        display->SetFill(!c.fill);  // also settled already

        // 0.25 s stays under the latency; the further 0.1 s makes 0.35 s, three frames of 1/60 s
        // past it.
        Wait(0.25);
        EXPECT_TRUE(log.lines.empty()) << "nothing before the 0.3 s latency";
        EXPECT_TRUE(ad.isLoading());
        Wait(0.1);
        EXPECT_EQ(log.Events(), std::vector<std::string>{c.expected});
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(ad.IsLoaded(), std::string(c.expected) == "ad loaded");
        EXPECT_FALSE(ad.isLoading());
    }
}

// At a scale of 0.01 a latency counted in game time would take 200 s of real time. The waits come
// to 1.9 s and then 2.1 s, so they close in on the 2 s mark from both sides.
TEST_F(DisplayLoads, RunOnRealTimeWhileTheGameIsPaused) {
    e.time().SetTimeScale(0.01f);
    display->SetLoadLatency(2.0);
    InterstitialAd ad(*display, "unit");
    ad.LoadAd({});
    Wait(1.9);
    EXPECT_FALSE(ad.IsLoaded());
    Wait(0.2);
    EXPECT_TRUE(ad.IsLoaded()) << "2 s of real time passed, 0.02 s of game time";
}

// The second call comes 0.2 s into the first load. Had it been queued or started afresh, its own
// report would be due by about 0.5 s, well inside the 1.2 s waited in total, and the log would
// show it or a doubled event.
TEST_F(DisplayLoads, ASecondLoadWhileOneIsUnderWayIsIgnored) {
    InterstitialAd ad(*display, "unit");
    log.Watch(ad, "ad");
    ad.LoadAd({});
    Wait(0.2);
    ad.LoadAd({});
    EXPECT_TRUE(Logged("already loading"));
    Wait(1.0);
    EXPECT_EQ(log.Events(), std::vector<std::string>{"ad loaded"}) << "one load, one report";
}

// The old creative does not survive a reload that fails: a banner that was on screen goes blank.
// The ASSERT matters, because a banner that had not appeared in the first place would pass the
// last two checks for the wrong reason.
TEST_F(DisplayLoads, AReloadReplacesWhatWasLoaded) {
    BannerView banner(*display, "unit-banner", AdSize::Banner, AdPosition::Bottom);
    Load(banner);
    ASSERT_TRUE(banner.visible());
    display->SetFill(false);
    Load(banner);
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_FALSE(banner.visible()) << "a failed reload leaves the view empty";
}

using Banners = AdsFixture;

// Whether a creative is loaded and whether the view is shown are separate states, so Hide followed
// by Show needs no new load. The expected rectangles come from AdLayout itself: this checks that
// the view passes on its own size and current position, while the actual numbers are pinned by the
// layout test of the full-screen suite.
TEST_F(Banners, ShowHideAndMoveOnceLoaded) {
    BannerView banner(*display, "unit-banner", AdSize::Banner, AdPosition::Bottom);
    EXPECT_FALSE(banner.visible()) << "nothing to show before a load";
    Load(banner);
    EXPECT_TRUE(banner.visible());
    EXPECT_EQ(banner.designRect(kScreen),
              engine::AdLayout::BannerRect(AdSize::Banner, AdPosition::Bottom, kScreen));

    banner.Hide();
    EXPECT_FALSE(banner.visible());
    EXPECT_TRUE(banner.IsLoaded()) << "hiding keeps the creative";
    // The move is made while the view is hidden and has to be remembered until Show brings it
    // back.
    banner.SetPosition(AdPosition::TopLeft);
    banner.Show();
    EXPECT_TRUE(banner.visible());
    EXPECT_EQ(banner.position(), AdPosition::TopLeft);
    EXPECT_EQ(banner.designRect(kScreen),
              engine::AdLayout::BannerRect(AdSize::Banner, AdPosition::TopLeft, kScreen));

    // DescribeState takes a pointer so that a view which does not exist can be described too: null
    // gives a state with exists false.
    const engine::BannerViewState state = BannerView::DescribeState(&banner);
    EXPECT_TRUE(state.exists);
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.positionName, "TopLeft");
    EXPECT_FALSE(BannerView::DescribeState(nullptr).exists);
}

// Destroy ends the ad but not the C++ object, so later calls still reach a living object. They are
// refused with a log line, and the view cannot be brought back by Show or by another load.
TEST_F(Banners, ADestroyedViewIsGoneForGood) {
    BannerView banner(*display, "unit-banner", AdSize::MediumRectangle, AdPosition::TopRight);
    log.Watch(banner, "banner");
    Load(banner);
    banner.LoadAd({});  // a reload under way when it is destroyed
    banner.Destroy();
    EXPECT_FALSE(banner.visible());
    // The pointer is not null here; the destroyed mark alone makes the view count as not existing.
    EXPECT_FALSE(BannerView::DescribeState(&banner).exists);

    banner.Show();
    EXPECT_TRUE(Logged("banner 'unit-banner' is destroyed; Show ignored"));
    banner.LoadAd({});
    EXPECT_TRUE(Logged("LoadAd ignored"));
    // Long enough for both the load that was under way and the refused one to have reported, had
    // either gone through.
    Wait(1.0);
    EXPECT_EQ(log.Events(), std::vector<std::string>{"banner loaded"})
        << "the reload under way reports nothing";
    EXPECT_FALSE(banner.visible());
}

// Show and Hide set a wish that outlives the wait for the ad, and the last call before the load
// settles wins. Without any call the wish is to be shown. The view is drawn when it is both wanted
// and loaded, hence the check for not visible even after an early Show.
TEST_F(Banners, CallsBeforeTheFirstLoadDecideWhetherItAppears) {
    struct Case {
        const char* reason;
        std::function<void(BannerView&)> before;
        bool visibleOnceLoaded;
    };
    const Case cases[] = {
        {"a new view appears when its ad arrives", [](BannerView&) {}, true},
        {"shown before it loaded", [](BannerView& b) { b.Show(); }, true},
        {"hidden before it loaded", [](BannerView& b) { b.Hide(); }, false},
        {"hidden, then shown", [](BannerView& b) { b.Hide(), b.Show(); }, true},
        {"shown, then hidden", [](BannerView& b) { b.Show(), b.Hide(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case needs a new view, since the wish set by an earlier case would carry over. The
        // view leaves the SDK at the end of the loop body.
        BannerView banner(*display, "unit-banner", AdSize::Banner, AdPosition::Top);
        banner.LoadAd({});
        c.before(banner);
        EXPECT_FALSE(banner.visible()) << "not before it loaded";
        Wait(0.35);
        EXPECT_EQ(banner.visible(), c.visibleOnceLoaded);
    }
}

// The list holds raw pointers in the order the views were made, so a view has to take itself out
// when it is deleted or drawing would follow a dangling pointer. Neither view has loaded anything:
// being listed means that the view exists, not that it is visible.
TEST_F(Banners, OnlyLiveViewsAreListedForDrawing) {
    auto first = std::make_unique<BannerView>(*display, "a", AdSize::Banner, AdPosition::Top);
    BannerView second(*display, "b", AdSize::MediumRectangle, AdPosition::BottomLeft);
    EXPECT_EQ(display->Banners(), (std::vector<const BannerView*>{first.get(), &second}));
    first.reset();
    EXPECT_EQ(display->Banners(), std::vector<const BannerView*>{&second});
}

using Interstitials = AdsFixture;

// One load pays for one show. The ad stops being loaded at the moment of Show, not at the close,
// so after the close the ad is neither showing nor loaded and a second Show is refused until
// LoadAd has succeeded again.
TEST_F(Interstitials, AShowUsesTheLoadUpAndTheNextShowNeedsAReload) {
    InterstitialAd ad(*display, "unit-interstitial");
    log.Watch(ad, "ad");
    ad.Show();
    EXPECT_TRUE(Logged("is not loaded; Show ignored"));
    EXPECT_FALSE(screen->IsShowing());

    Load(ad);
    ad.Show();
    EXPECT_TRUE(ad.isShowing());
    EXPECT_FALSE(ad.IsLoaded()) << "used up by the show";
    EXPECT_EQ(screen->showingKind(), engine::FullScreenKind::Interstitial);
    EXPECT_TRUE(InterstitialAd::DescribeState(&ad).showing);
    // Lets the opening event out before the close. The close frees the slot inside the call, but
    // its event needs the second Tick.
    e.Tick();
    EXPECT_EQ(screen->Close(), std::nullopt);
    EXPECT_FALSE(screen->IsShowing()) << "the screen is free at once";
    e.Tick();
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"ad loaded", "ad opening", "ad closed"}));

    ad.Show();
    EXPECT_TRUE(Logged("is not loaded; Show ignored"));
    EXPECT_FALSE(screen->IsShowing());
    Load(ad);
    ad.Show();
    EXPECT_TRUE(ad.isShowing());
}

// No frame runs between Show and Destroy, so the opening event is still waiting when the ad goes.
// It must be dropped along with the close: the log ends at "ad loaded". Deleting the object has to
// free the slot just as Destroy does.
TEST_F(Interstitials, DestroyedOnShowItLeavesTheScreenSilently) {
    auto ad = std::make_unique<InterstitialAd>(*display, "unit");
    log.Watch(*ad, "ad");
    Load(*ad);
    ad->Show();
    ad->Destroy();
    EXPECT_FALSE(screen->IsShowing());
    Wait(0.1);
    EXPECT_EQ(log.Events(), std::vector<std::string>{"ad loaded"});

    auto other = std::make_unique<InterstitialAd>(*display, "other");
    Load(*other);
    other->Show();
    other.reset();  // deleted while on show
    EXPECT_FALSE(screen->IsShowing());
    // An error text from Close proves that the slot is really empty and not held by an ad that is
    // gone.
    EXPECT_EQ(screen->Close(), "no full-screen ad is on show");
}

using Rewarded = AdsFixture;

// Earn ends the show and gives the reward; Close ends it without one. Both events of Earn reach
// the game in the same frame, the reward first, so a close handler can already tell whether the
// player earned it.
TEST_F(Rewarded, TheRewardComesBeforeTheClose) {
    struct Case {
        const char* reason;
        std::function<std::optional<std::string>(engine::FullScreenAds&)> answer;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"watched",
         [](auto& s) { return s.Earn(); },
         {"ad loaded", "ad opening", "ad earned 3 tokens", "ad closed"}},
        {"closed early",
         [](auto& s) { return s.Close(); },
         {"ad loaded", "ad opening", "ad closed"}},
    };
    // Set before the loads; the same amount and name come back in "ad earned 3 tokens".
    display->SetReward({"tokens", 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        log.lines.clear();
        RewardedAd ad(*display, "unit-rewarded");
        log.Watch(ad, "ad");
        Load(ad);
        ad.Show();
        e.Tick();
        // No value means the answer was accepted. The show is over when the call returns, while
        // the events follow with the next Tick.
        EXPECT_EQ(c.answer(*screen), std::nullopt);
        EXPECT_FALSE(ad.isShowing());
        e.Tick();
        EXPECT_EQ(log.Events(), c.expected);
        EXPECT_FALSE(ad.IsLoaded());
    }
}

// Unlike an interstitial, which writes a log line and raises nothing, a rewarded ad tells the game
// through an event that it could not show.
TEST_F(Rewarded, ShowingUnloadedFailsToShow) {
    RewardedAd ad(*display, "unit-rewarded");
    log.Watch(ad, "ad");
    ad.Show();
    e.Tick();
    EXPECT_EQ(log.Events(), std::vector<std::string>{"ad failed to show: The ad is not loaded"});
    EXPECT_FALSE(screen->IsShowing());
}

// The slot belongs to whichever ad came first, and the three kinds report a refusal differently:
// the interstitial in the log, the rewarded ad by one event, the video by an error and then a
// Failed finish.
TEST_F(AdsFixture, OnlyOneFullScreenAdShowsAtATime) {
    InterstitialAd interstitial(*display, "unit-interstitial");
    InterstitialAd second(*display, "unit-second");
    RewardedAd rewarded(*display, "unit-rewarded");
    log.Watch(interstitial, "interstitial");
    log.Watch(rewarded, "rewarded");
    StartVideo();
    Load(interstitial);
    Load(second);
    Load(rewarded);
    // Drops the load and ready reports, so that the list below starts with the first Show.
    log.lines.clear();

    interstitial.Show();
    second.Show();
    EXPECT_TRUE(Logged("another full-screen ad is on show; Show of interstitial 'unit-second'"));
    rewarded.Show();
    video->Show(spoton_test::kRewardedPlacement);
    e.Tick();
    EXPECT_EQ(log.Events(), (std::vector<std::string>{
                                "interstitial opening",
                                "rewarded failed to show: Another full-screen ad is showing",
                                "video error: Another full-screen ad is showing",
                                "video finish Rewarded_Android Failed",
                            }));
    EXPECT_TRUE(second.IsLoaded() && rewarded.IsLoaded()) << "a refused show uses nothing up";
    EXPECT_TRUE(video->IsReady(spoton_test::kRewardedPlacement));

    // The slot is free again within the same frame, and the rewarded ad shows with the load it
    // kept through its refusal.
    screen->Close();
    rewarded.Show();
    EXPECT_EQ(screen->showingKind(), engine::FullScreenKind::Rewarded);
}

using DisplayEvents = AdsFixture;

// Events are queued and raised from the frame, in the order they came about. The first handler
// calls Show before the log has heard of the load, yet the log still gets "ad loaded" first,
// because the opening is queued and not raised from inside Show.
TEST_F(DisplayEvents, ArriveInTheFrameHookInOrderAndHandlersMayCallBackIn) {
    const std::thread::id mainThread = std::this_thread::get_id();
    InterstitialAd ad(*display, "unit");
    bool inHandlerOnMainThread = true;
    int shows = 0;
    ad.OnAdLoaded.Subscribe([&] {
        inHandlerOnMainThread &= std::this_thread::get_id() == mainThread;
        // Shows after the first load only. The reload made in OnAdClosed raises OnAdLoaded again,
        // and without the count the ad would go straight back on show and not end up loaded.
        if (shows++ == 0)
            ad.Show();  // straight from the load report
    });
    ad.OnAdClosed.Subscribe([&] { ad.LoadAd({}); });  // preload the next one
    log.Watch(ad, "ad");

    ad.LoadAd({});
    e.Tick();
    EXPECT_TRUE(log.lines.empty());
    Wait(0.35);
    // Loaded in the first frame at or past 0.3 s (frame 18 of 1/60 s); the opening the
    // handler caused waits for the next frame.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"18 ad loaded", "19 ad opening"}));
    screen->Close();
    EXPECT_EQ(log.lines.size(), 2u) << "nothing is raised inside the call itself";
    // Covers the frame that delivers the close and the 0.3 s of the load started by its handler.
    Wait(0.4);
    EXPECT_EQ(log.Events(),
              (std::vector<std::string>{"ad loaded", "ad opening", "ad closed", "ad loaded"}));
    EXPECT_TRUE(inHandlerOnMainThread);
    EXPECT_TRUE(ad.IsLoaded()) << "reloaded from OnAdClosed";
}

// Each handler is guarded separately, so neither throw costs the handlers behind it their turn or
// escapes into the frame. The int stands for exceptions that do not derive from std::exception and
// would slip past a catch of that type.
TEST_F(DisplayEvents, AThrowingHandlerIsCaughtAndTheOthersStillRun) {
    InterstitialAd ad(*display, "unit-interstitial");
    int calls = 0;
    ad.OnAdLoaded.Subscribe([] { throw std::runtime_error("boom"); });
    ad.OnAdLoaded.Subscribe([] { throw 42; });
    ad.OnAdLoaded.Subscribe([&] { ++calls; });
    ad.LoadAd({});
    EXPECT_NO_THROW(Wait(0.35));
    EXPECT_EQ(calls, 1);
    const auto lines = engine::Log::TakeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "error: ads: OnAdLoaded handler of interstitial 'unit-interstitial' threw: "
                        "boom"),
              lines.end());
    // An int has no what() to quote, so the log line carries a fixed text in its place.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "error: ads: OnAdLoaded handler of interstitial 'unit-interstitial' threw: "
                        "an exception of unknown type"),
              lines.end());
}

// The list of handlers changes while it is being gone through, first by an Unsubscribe and then by
// the deletion of the ad that owns it. The raise has to notice both after each handler it calls.
TEST_F(DisplayEvents, AHandlerMayDeleteTheAdOrUnsubscribeOthers) {
    auto ad = std::make_unique<InterstitialAd>(*display, "unit");
    int later = 0;
    engine::AdSubscription second = 0;
    // The id is captured by reference: it is still 0 here and gets its value on the next
    // statement, before anything is raised.
    ad->OnAdLoaded.Subscribe([&] { ad->OnAdLoaded.Unsubscribe(second); });
    second = ad->OnAdLoaded.Subscribe([&] { ++later; });
    ad->OnAdFailedToLoad.Subscribe([&](const std::string&) { ad.reset(); });
    ad->OnAdFailedToLoad.Subscribe([&](const std::string&) { ++later; });
    Load(*ad);
    EXPECT_EQ(later, 0) << "unsubscribed by the handler before it";

    display->SetFill(false);
    Load(*ad);
    // Shows that the deleting handler did run; otherwise the count of 0 would say nothing.
    EXPECT_TRUE(ad == nullptr);
    EXPECT_EQ(later, 0) << "the raise stops with the ad";
}

}  // namespace
