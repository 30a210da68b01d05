// The video-ad network: readiness after initialization, shows and their results, the
// network and fill, and how listeners are called.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ads_fixture.h"

namespace {

using engine::FullScreenAds;
using engine::ShowResult;
using engine::VideoAds;
using spoton_test::AdsFixture;
using spoton_test::kInterstitialPlacement;
using spoton_test::kRewardedPlacement;

using Video = AdsFixture;

// The latency here is 0.5 s, approached from 0.45 s and passed at 0.55 s. Initialize alone starts
// the loads: no call asks for a single placement. Both come due in the same frame, so their order
// in the log is the order of booking and not of time.
TEST_F(Video, PlacementsGetReadyAfterTheLatency) {
    // IsReady without a name asks about the default placement, and before Initialize it simply
    // answers no.
    EXPECT_FALSE(video->IsReady());
    video->Initialize("1234567", true);
    Wait(0.45);
    EXPECT_FALSE(video->IsReady(kRewardedPlacement));
    EXPECT_TRUE(log.lines.empty());
    Wait(0.1);
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"video ready Interstitial_Android",
                                                      "video ready Rewarded_Android"}))
        << "in the order they were booked";
    EXPECT_TRUE(video->IsReady()) << "the default placement";
    EXPECT_TRUE(video->IsReady(kRewardedPlacement));
    EXPECT_FALSE(video->IsReady("Banner_Android")) << "not booked";
    EXPECT_EQ(video->defaultPlacement(), kInterstitialPlacement);
    EXPECT_TRUE(video->testMode());
}

// The three cases run on one network without starting it again. That works because a show, however
// it ends, is followed by a new load of its placement: the ready report that closes one pass is
// what lets the next pass show.
TEST_F(Video, AShowEndsWithTheAnswersResultAndThePlacementGetsReadyAgain) {
    struct Case {
        const char* answer;
        std::function<std::optional<std::string>(FullScreenAds&)> call;
        const char* finish;
    };
    const Case cases[] = {
        {"watched to the end", [](auto& s) { return s.Finish(); },
         "video finish Rewarded_Android Finished"},
        {"skipped", [](auto& s) { return s.Skip(); }, "video finish Rewarded_Android Skipped"},
        {"failed while playing", [](auto& s) { return s.Fail(); },
         "video finish Rewarded_Android Failed"},
    };
    StartVideo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        log.lines.clear();
        video->Show(kRewardedPlacement);
        EXPECT_FALSE(video->IsReady(kRewardedPlacement)) << "on show";
        EXPECT_TRUE(video->IsReady(kInterstitialPlacement)) << "the other one is untouched";
        EXPECT_TRUE(video->DescribeState(kRewardedPlacement).showing);
        EXPECT_EQ(screen->showingKind(), engine::FullScreenKind::Video);
        Wait(3.0);
        EXPECT_EQ(c.call(*screen), std::nullopt);
        EXPECT_FALSE(screen->IsShowing());
        // Delivers the finish. The placement is not ready yet, since the next video has its own
        // 0.5 s to load, which the wait of 0.55 s then covers.
        e.Tick();
        EXPECT_FALSE(video->IsReady(kRewardedPlacement)) << "loading the next video";
        Wait(0.55);
        EXPECT_EQ(log.Events(), (std::vector<std::string>{"video start Rewarded_Android", c.finish,
                                                          "video ready Rewarded_Android"}));
        EXPECT_TRUE(video->IsReady(kRewardedPlacement));
    }
}

// A refused show is reported twice over: the error says why, and a finish with Failed follows, so
// a game that waits for the finish to go on is not left hanging. The placement is named in the
// finish even when the network does not know it.
TEST(VideoShows, ThatCannotStartReportWhyThenFail) {
    struct Case {
        const char* reason;
        std::function<void(spoton_test::AdsWorld&)> setup;
        const char* placement;
        const char* error;
    };
    const Case cases[] = {
        {"not initialized", [](spoton_test::AdsWorld&) {}, kRewardedPlacement,
         "Video ads are not initialized"},
        {"unknown placement", [](spoton_test::AdsWorld& f) { f.StartVideo(); }, "Banner_Android",
         "Unknown placement Banner_Android"},
        {"still loading",
         [](spoton_test::AdsWorld& f) {
             f.video->Initialize("1234567", false);
             // 0.2 s of the 0.5 s: the network is initialized and the placement known, but its
             // video has not arrived.
             f.Wait(0.2);
         },
         kRewardedPlacement, "Placement Rewarded_Android is not ready"},
        {"offline",
         [](spoton_test::AdsWorld& f) {
             // The video is made ready first, so that the missing network is the one thing left to
             // refuse the show.
             f.StartVideo();
             f.SetOnline(false);
         },
         kRewardedPlacement, "No network connection"},
        {"another video on show",
         [](spoton_test::AdsWorld& f) {
             f.StartVideo();
             f.video->Show(kInterstitialPlacement);
         },
         kRewardedPlacement, "Another full-screen ad is showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        spoton_test::AdsWorld f;  // each case from a fresh engine
        c.setup(f);
        // Lets out what the setup has queued, such as the start of the interstitial video, so that
        // clearing the log afterwards leaves nothing to arrive late among the events of the Show
        // under test.
        f.e.Tick();
        f.log.lines.clear();
        f.video->Show(c.placement);
        f.e.Tick();
        EXPECT_EQ(f.log.Events(), (std::vector<std::string>{
                                      std::string("video error: ") + c.error,
                                      std::string("video finish ") + c.placement + " Failed"}));
        EXPECT_TRUE(f.Logged("cannot show"));
    }
}

// Each of the two placements fails by itself after the latency, hence the same error twice.
// Nothing is tried again until the network returns, and then the loads start without a second
// Initialize and take a full latency.
TEST_F(Video, OfflineNothingGetsReadyUntilTheNetworkIsBack) {
    SetOnline(false);
    video->Initialize("1234567", false);
    Wait(0.55);
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"video error: No network connection",
                                                      "video error: No network connection"}));
    EXPECT_FALSE(video->IsReady());
    // Ten times the latency, enough for repeated attempts to show up in the log.
    Wait(5.0);
    EXPECT_EQ(log.lines.size(), 2u) << "no retries while offline";

    SetOnline(true);
    e.Tick();
    EXPECT_FALSE(video->IsReady()) << "loading again";
    Wait(0.55);
    EXPECT_TRUE(video->IsReady(kInterstitialPlacement));
    EXPECT_TRUE(video->IsReady(kRewardedPlacement));

    // Going offline does not throw a loaded video away; it just makes IsReady answer no. No frame
    // passes between these calls, so the answer follows the network at once and needs no new load.
    SetOnline(false);
    EXPECT_FALSE(video->IsReady()) << "a ready video cannot show offline";
    SetOnline(true);
    EXPECT_TRUE(video->IsReady()) << "and can again once online";
}

TEST_F(Video, WithoutFillNothingGetsReadyUntilFillIsBack) {
    // Set before the network starts, because it has to be in force for the first loads.
    video->SetFill(false);
    StartVideo();
    EXPECT_EQ(log.Events(),
              (std::vector<std::string>{"video error: No fill for placement Interstitial_Android",
                                        "video error: No fill for placement Rewarded_Android"}));
    EXPECT_FALSE(video->IsReady());
    // The game has nothing to call again: 0.6 s after fill returns, the default placement has
    // loaded.
    video->SetFill(true);
    Wait(0.6);
    EXPECT_TRUE(video->IsReady());
}

// A listener starts a show from inside one report and takes itself off the list from inside
// another, so the network must stand both while it is going through its listeners. The start is
// still logged after the ready report that caused it.
TEST_F(Video, ListenersMayCallBackInAndRemoveThemselves) {
    struct ShowOnReady : engine::VideoAdsListener {
        VideoAds* ads = nullptr;
        int finishes = 0;
        void OnVideoAdReady(const std::string& p) override {
            // The interstitial placement reports first; without this test it would take the slot
            // and the rewarded video would be refused.
            if (p == kRewardedPlacement)
                ads->Show(p);
        }
        void OnVideoAdFinish(const std::string&, ShowResult) override {
            ++finishes;
            // Once the video is over, its placement loads again and reports ready. Still on the
            // list, this listener would start it a second time.
            ads->RemoveListener(this);
        }
    } showOnReady;
    showOnReady.ads = video;
    video->AddListener(&showOnReady);
    StartVideo();
    EXPECT_EQ(video->showingPlacement(), kRewardedPlacement) << "shown from its ready report";
    screen->Finish();
    // Room for the finish and for the 0.5 s of the next load. The last ready report in the list
    // below has no start after it, which shows that the removal held.
    Wait(1.0);
    EXPECT_EQ(showOnReady.finishes, 1);
    EXPECT_EQ(video->showingPlacement(), "") << "removed before the next ready report";
    EXPECT_EQ(log.Events(), (std::vector<std::string>{
                                "video ready Interstitial_Android",
                                "video ready Rewarded_Android",
                                "video start Rewarded_Android",
                                "video finish Rewarded_Android Finished",
                                "video ready Rewarded_Android",
                            }));
}

// The thrower overrides one callback and throws for both placements. The log still hears both
// reports, so the guard works anew for each call and does not give up after the first failure.
TEST_F(Video, AThrowingListenerIsCaughtAndTheOthersStillHear) {
    struct Thrower : engine::VideoAdsListener {
        void OnVideoAdReady(const std::string&) override { throw std::logic_error("bad state"); }
    } thrower;
    // Taken off and put back to stand behind the thrower; in front of it, the log would hear the
    // reports whether or not the throw was caught.
    video->RemoveListener(&log);
    video->AddListener(&thrower);
    video->AddListener(&log);
    EXPECT_NO_THROW(StartVideo());
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(Logged(
        "error: ads: OnVideoAdReady handler of video placement 'Interstitial_Android' threw: "
        "bad state"));
}

// The video lasts 15 s. With auto-finish off it stays up after four times that, until Finish is
// called; with it on, the show ends by itself with the same Finished result.
TEST_F(Video, AVideoRunsToItsEndOnlyWhenAutoFinishIsOn) {
    StartVideo();
    video->Show(kRewardedPlacement);
    Wait(60.0);
    EXPECT_TRUE(screen->IsShowing()) << "headless: waits for the console";
    screen->Finish();

    screen->SetAutoFinish(true);
    // The next video needs its 0.5 s before the placement can show again.
    Wait(0.6);
    log.lines.clear();
    video->Show(kRewardedPlacement);
    Wait(14.9);
    EXPECT_TRUE(screen->IsShowing());
    // The tolerance of 0.01 is 0.15 s of the video, about nine frames of 1/60 s, so rounding the
    // wait to whole frames does not matter.
    EXPECT_NEAR(screen->progress(), 14.9 / 15.0, 0.01);
    Wait(0.2);
    EXPECT_FALSE(screen->IsShowing());
    // At 15.1 s the next ready report is still some 0.4 s away, so the list ends with the finish.
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"video start Rewarded_Android",
                                                      "video finish Rewarded_Android Finished"}));
}

}  // namespace
