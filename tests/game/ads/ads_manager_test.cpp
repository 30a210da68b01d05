// The ad manager: identifiers, placements and position codes, the full-screen priorities,
// the routing of rewards to the screen that asked, the clearing rules, and ads failing at
// every step without the game noticing.
#include "../game_fixture.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/video_ads.h"
#include "engine/device/recording_platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads.h"
#include "game/garage/main_menu.h"
#include "game/level/game_manager.h"

using game::Admob_Ads;
using spoton_test::GameFixture;

namespace {

// Drives the real scenes with recorded ads. Most tests call Launch() to get from the splash to the
// garage, then either press what a player would press or call the manager's callbacks directly,
// and read the outcome from the coin balance, the pending flags and the banner states. Anything
// that must hold during start-up, such as no fill or no network, has to be set before Launch().
class Ads : public GameFixture {
  protected:
    void Launch() {
        Enter("Splash");
        ASSERT_TRUE(RunUntilScene("Garage", 5.0));
        engine.Tick();
        Run(1.0);  // loads and video readiness settle (real-time latency)
        ASSERT_TRUE(Admob_Ads::Instance(engine));
    }
    // Dereferences without a check, so it needs a manager to exist; the last assertion in Launch()
    // establishes that.
    Admob_Ads& ads() { return *Admob_Ads::Instance(engine); }
    engine::FullScreenAds& screen() { return engine.Get<engine::FullScreenAds>(); }
    engine::BannerViewState Banner() { return engine::BannerView::DescribeState(ads().banner()); }
    engine::BannerViewState Rect() { return engine::BannerView::DescribeState(ads().rectangle()); }
};

}  // namespace

TEST_F(Ads, StartUpPicksTheTestSetAndShowsTheBannerTopCentreInTheGarage) {
    Launch();
    EXPECT_TRUE(ads().testmode);
    EXPECT_EQ(ads().adRectId, ads().adBannerId) << "the test set's rectangle uses the banner's id";
    EXPECT_TRUE(Banner().exists);
    EXPECT_TRUE(Banner().visible);
    EXPECT_EQ(Banner().position, engine::AdPosition::Top);
    EXPECT_FALSE(Rect().exists) << "no rectangle before a driving scene";
    ads().ShowAdmobRect();  // does nothing in the garage
    EXPECT_FALSE(Rect().exists);
}

TEST_F(Ads, PositionCodesDifferBetweenBannerAndRectangle) {
    Launch();
    // The rectangle exists only in a driving scene, so the codes can be compared side by side only
    // after this.
    Enter("GamePlay");
    Run(0.5);
    // Codes 1 and 2 put the two ads on opposite sides of the same edge, so they do not cover each
    // other; codes 3 and 4 send both to the same place.
    const struct {
        int code;
        engine::AdPosition banner, rect;
    } rows[] = {{1, engine::AdPosition::TopLeft, engine::AdPosition::TopRight},
                {2, engine::AdPosition::BottomRight, engine::AdPosition::BottomLeft},
                {3, engine::AdPosition::Top, engine::AdPosition::Top},
                {4, engine::AdPosition::Bottom, engine::AdPosition::Bottom}};
    for (const auto& r : rows) {
        ads().ChangebannerPosition(r.code);
        ads().ChangeRectPosition(r.code);
        EXPECT_EQ(Banner().position, r.banner) << r.code;
        EXPECT_EQ(Rect().position, r.rect) << r.code;
    }
    // The last row left the banner at Bottom, so an unknown code that moved it anywhere else would
    // show here.
    for (int ignored : {0, 5, -1}) {
        ads().ChangebannerPosition(ignored);
        EXPECT_EQ(Banner().position, engine::AdPosition::Bottom) << ignored;
    }
}

TEST_F(Ads, AManagerInALaterSceneLeavesTheFirstInCharge) {
    Launch();
    Admob_Ads* first = Admob_Ads::Instance(engine);
    Enter("Splash");  // builds a second manager
    Run(0.1);
    // The first manager outlives the scene change and stays the instance, so flags and banners set
    // up earlier remain in use.
    EXPECT_EQ(Admob_Ads::Instance(engine), first);
    EXPECT_EQ(engine.world().FindAll("Admob_Ads").size(), 2u) << "the later one is not removed";
}

TEST_F(Ads, InterstitialsPreferTheDisplaySdkThenFallBackToTheVideoNetwork) {
    Launch();
    ads().ShowInterstitial();
    Run(0.05);
    EXPECT_EQ(screen().showingKind(), engine::FullScreenKind::Interstitial);
    EXPECT_FALSE(screen().Close());
    ads().ShowInterstitial();  // used up and reloading: the video network serves it
    Run(0.05);
    EXPECT_EQ(screen().showingKind(), engine::FullScreenKind::Video);
    EXPECT_FALSE(screen().Skip());
    // Gives both networks time to have an ad ready again. Otherwise a Video result below could
    // come from the interstitial still reloading and would say nothing about the order.
    Run(1.0);
    ads().ShowInterstitialOnChangePeriority();  // the other order
    Run(0.05);
    EXPECT_EQ(screen().showingKind(), engine::FullScreenKind::Video);
}

TEST_F(Ads, RewardsGoToTheScreenThatAskedInTheFixedOrder) {
    Launch();
    store().SetInt("CC", 1000);
    // Two screens ask at once to show that one finished video serves every pending flag: 1000 +
    // 200 + 250 = 1450.
    ads().IsCoinsMenu = true;
    ads().IsCoinsStore = true;
    ads().OnVideoAdFinish("Rewarded_Android", engine::ShowResult::Finished);
    EXPECT_EQ(store().GetInt("CC"), 1450) << "200, then 250";
    EXPECT_FALSE(ads().IsCoinsMenu);
    EXPECT_FALSE(ads().IsCoinsStore);

    ads().IsCoinsDouble = true;  // a driving-scene reward arriving in the garage
    ads().IsLevelSkip = true;
    // Discards the lines logged so far, so the count below covers this one callback.
    engine::Log::TakeLines();
    ads().OnVideoAdFinish("Interstitial_Android", engine::ShowResult::Finished);
    EXPECT_FALSE(ads().IsCoinsDouble) << "cleared before its call";
    EXPECT_FALSE(ads().IsLevelSkip) << "the pass goes on past a dropped reward";
    int dropped = 0;
    for (const auto& l : engine::Log::TakeLines())
        dropped += l.find("reward dropped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(dropped, 2) << "each reward whose screen is gone has its line";
}

TEST_F(Ads, DoubleCoinsFinishedPaysOnceSkippedClearsEverything) {
    Launch();
    store().SetInt("CC", 500);
    Enter("GamePlay");
    Run(0.5);
    auto& gm = *game::GameManager::Instance(engine);
    // Set by hand, which leaves the balance at 500. The finished video then has to bring it to
    // 1300, a rise of 800, or twice this amount.
    gm.coinsAmount = 400;  // a win that paid 400
    gm.OfferDoubleCoins();
    gm.OnClickDoubleCoins();
    Run(0.05);
    ASSERT_EQ(screen().showingKind(), engine::FullScreenKind::Video) << "the network comes first";
    EXPECT_FALSE(screen().Finish());
    Run(0.05);
    EXPECT_EQ(store().GetInt("CC"), 1300);
    EXPECT_FALSE(ads().IsCoinsDouble);

    Run(1.0);  // the placement is ready again
    // A flag unrelated to the double-coins offer, raised so that the skip can be seen to clear
    // more than the flag of the video that was skipped.
    ads().IsCoinsMenu = true;
    gm.OnClickDoubleCoins();
    Run(0.05);
    EXPECT_FALSE(screen().Skip());
    Run(0.05);
    EXPECT_EQ(store().GetInt("CC"), 1300) << "a skipped video pays nothing";
    EXPECT_FALSE(ads().IsCoinsDouble);
    EXPECT_FALSE(ads().IsCoinsMenu) << "and clears every flag";
}

TEST_F(Ads, ALevelSkipWithNothingToShowStaysPendingForTheNextVideo) {
    // Both networks are emptied before Launch(), because ads are loaded during start-up and one
    // already loaded could still be shown later.
    engine.Get<engine::DisplayAds>().SetFill(false);  // as --no-ad-fill starts
    engine.Get<engine::VideoAds>().SetFill(false);
    Launch();
    Enter("GamePlay");
    Run(1.0);
    auto& gm = *game::GameManager::Instance(engine);
    gm.OnClickLevelSkip();
    Run(0.1);
    EXPECT_FALSE(screen().IsShowing()) << "nothing plays";
    EXPECT_TRUE(ads().IsLevelSkip);
    // The callback is called directly, as no video can play here. The placement is not the
    // rewarded one, yet the waiting skip is still honoured: the pending flag decides, and both the
    // stored and the running level become 1.
    ads().OnVideoAdFinish("Interstitial_Android", engine::ShowResult::Finished);
    EXPECT_FALSE(ads().IsLevelSkip);
    EXPECT_EQ(store().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(gm.currentLevel, 1);
}

TEST_F(Ads, AFailedRewardedLoadClearsThePendingFlags) {
    Launch();
    ads().IsCoinsStore = true;
    // Calling the handler directly reports the failure while a reward is pending. Without the
    // clearing, the flag would survive and the next finished video would pay for a request that
    // had already failed.
    ads().HandleRewardedAdFailedToLoad("No fill");
    EXPECT_FALSE(ads().IsCoinsStore);
}

TEST_F(Ads, OfflineThereIsNoBannerAndTheGameStillPlays) {
    // Set before Launch() so that start-up itself finds no network. The calls that follow then run
    // with no banner behind them and must leave the game able to enter a driving scene.
    engine.Get<engine::Device>().SetNetworkReachable(false);
    Launch();
    EXPECT_FALSE(Banner().exists);
    ads().showBanner();
    ads().ChangebannerPosition(1);
    ads().ShowInterstitial();
    Run(0.1);
    EXPECT_FALSE(screen().IsShowing());
    Enter("GamePlay");
    Run(0.5);
    EXPECT_TRUE(game::GameManager::Instance(engine));
}

TEST_F(Ads, WithoutAnySdkEveryCallIsSwallowed) {
    engine::Log::TakeLines();
    auto& obj = engine.scenes().active().CreateObject("Bare");
    auto& bare = obj.AddComponent<Admob_Ads>();
    // Start-up runs in this tick, so it has to come before the calls below.
    engine.Tick();  // start-up finds the SDKs (installed) and runs
    bare.showBanner();
    bare.hideBanner();
    bare.ShowAdmobRect();
    bare.ChangeRectPosition(2);
    bare.ShowRewardedAds();
    bare.HandleOnAdFailedToLoadBanner("boom");
    bool logged = false;
    for (const auto& l : engine::Log::TakeLines())
        logged = logged || l == "HandleFailedToReceiveAd event received with message: boom";
    EXPECT_TRUE(logged);
}

TEST_F(Ads, EachMomentOfTheGamePlacesTheAdsByThePolicyTable) {
    Launch();
    Enter("GamePlay");
    Run(0.5);
    using engine::AdPosition;
    using game::AdEvent;
    // The rows are a sequence, not independent cases: hiding an ad keeps its last position. Next
    // expects the banner at TopLeft because LevelWon put it there, and only GarageStart brings it
    // back to Top. Reordering the rows changes the expected positions.
    const struct {
        AdEvent event;
        bool bannerShown;
        AdPosition banner;
        bool rectShown;
        AdPosition rect;
        const char* why;
    } rows[] = {
        {AdEvent::LevelButton, false, AdPosition::Top, false, AdPosition::BottomLeft,
         "a level button hides the banner"},
        {AdEvent::Paused, false, AdPosition::Top, true, AdPosition::BottomLeft,
         "pause shows the rectangle bottom-left"},
        {AdEvent::Resumed, false, AdPosition::Top, false, AdPosition::BottomLeft,
         "resume hides both"},
        {AdEvent::LevelWon, true, AdPosition::TopLeft, true, AdPosition::BottomLeft,
         "a win shows the banner top-left and the rectangle bottom-left"},
        {AdEvent::Next, false, AdPosition::TopLeft, false, AdPosition::BottomLeft,
         "next hides both where they were"},
        {AdEvent::LevelFailed, true, AdPosition::TopLeft, true, AdPosition::BottomLeft,
         "a failure places them as a win does"},
        {AdEvent::Home, false, AdPosition::TopLeft, false, AdPosition::BottomLeft,
         "home hides both"},
        {AdEvent::GarageStart, true, AdPosition::Top, false, AdPosition::BottomLeft,
         "the garage shows the banner top centre"},
    };
    for (const auto& r : rows) {
        ads().OnGameEvent(r.event);
        // Which kind is up, if either, depends on the moment, so both endings are tried and their
        // results ignored. A full-screen ad left open would carry over into the next row.
        screen().Close();  // the interstitial some moments offer
        screen().Finish();
        Run(0.05);
        EXPECT_EQ(Banner().visible, r.bannerShown) << game::AdEventName(r.event) << ": " << r.why;
        EXPECT_EQ(Banner().position, r.banner) << game::AdEventName(r.event) << ": " << r.why;
        EXPECT_EQ(Rect().visible, r.rectShown) << game::AdEventName(r.event) << ": " << r.why;
        EXPECT_EQ(Rect().position, r.rect) << game::AdEventName(r.event) << ": " << r.why;
    }
    ads().OnGameEvent(AdEvent::LevelStarted);
    EXPECT_TRUE(Rect().exists);
    EXPECT_FALSE(Rect().visible) << "a new rectangle starts hidden";
}

TEST_F(Ads, TwoGamesInOneProcessShareNoControllerAndNoPendingReward) {
    // A second complete game with its own in-memory store and device. These are provided before
    // the modules are installed and the scenes registered, and it starts at the splash just as the
    // fixture's game does.
    engine::Engine other{/*seed=*/42};
    other.Provide<engine::Prefs>(engine::Prefs::OpenInMemory());
    other.Provide<engine::Device>(
        std::make_unique<engine::Device>(std::make_unique<engine::RecordingPlatform>()));
    content::InstallGameModules(other);
    content::RegisterScenes(other.scenes());
    other.Get<engine::DisplayAds>().SetFill(false);  // nothing to show: the reward waits
    other.Get<engine::VideoAds>().SetFill(false);
    other.scenes().LoadNow(other.scenes().BuildIndexOf("Splash"));
    Launch();
    // Each engine advances only when it is run itself, so Launch() has not moved this one past its
    // splash.
    other.RunFor(5.0);
    ASSERT_EQ(other.scenes().active().name(), "Garage");

    Admob_Ads* theirs = Admob_Ads::Instance(other);
    game::MainMenu* theirMenu = game::MainMenu::Instance(other);
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(theirMenu, nullptr);
    EXPECT_NE(theirs, &ads());
    EXPECT_NE(theirMenu, game::MainMenu::Instance(engine));

    game::ProgressStore theirStore(other.Get<engine::Prefs>());
    theirStore.SetInt("CC", 100);
    store().SetInt("CC", 100);
    // With nothing to show, the request stays pending instead of being settled by a video, which
    // leaves time to compare the flags of the two games.
    theirMenu->OnClickRewardCoinInMenu();
    other.RunFor(0.1);
    EXPECT_TRUE(theirs->IsCoinsMenu);
    EXPECT_FALSE(ads().IsCoinsMenu) << "a reward asked for in one game is pending only there";
    // The same callback is sent to both managers in turn. Here no flag is set, so the balance
    // stays at 100; there the pending request pays 200, giving 300. A shared flag or instance
    // would pay into the wrong store.
    ads().OnVideoAdFinish("Rewarded_Android", engine::ShowResult::Finished);
    EXPECT_EQ(store().GetInt("CC"), 100) << "nothing was asked for here";
    theirs->OnVideoAdFinish("Rewarded_Android", engine::ShowResult::Finished);
    EXPECT_EQ(theirStore.GetInt("CC"), 300) << "paid to the screen that asked, in its own game";
    EXPECT_EQ(store().GetInt("CC"), 100);
}
