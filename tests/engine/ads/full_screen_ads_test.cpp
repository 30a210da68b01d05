// The one full-screen slot shared by both SDKs: which answers fit which ad, where the
// player's clicks go, and where the pieces sit on the design screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ads_fixture.h"
#include "engine/ads/ad_layout.h"
#include "engine/ui/design_screen.h"

namespace {

using engine::AdControl;
using engine::AdLayout;
using engine::AdPosition;
using engine::AdSize;
using engine::FullScreenAds;
using engine::FullScreenKind;
using engine::PixelRect;
using engine::Vec2;
using spoton_test::AdsFixture;
using spoton_test::AdsWorld;

// The design screen of a new engine (a 1920x1080 window), design px.
constexpr Vec2 kScreen = engine::DesignScreen::kLandscape;

// Puts one kind of full-screen ad on show in `w`, through its SDK.
struct OnShow {
    // The ads are kept here because an ad that is destroyed leaves the screen: as locals of Begin
    // they would free the slot on return. The video needs no member, since it belongs to the
    // world's video network.
    std::unique_ptr<engine::InterstitialAd> interstitial;
    std::unique_ptr<engine::RewardedAd> rewarded;

    // Each branch meets what its SDK asks for before a show: a display ad must have loaded and a
    // video placement must be ready, or Show would be refused and the slot stay empty. None leaves
    // the world untouched.
    void Begin(AdsWorld& w, FullScreenKind kind) {
        switch (kind) {
            case FullScreenKind::None:
                return;
            case FullScreenKind::Interstitial:
                interstitial = std::make_unique<engine::InterstitialAd>(*w.display, "unit-i");
                w.Load(*interstitial);
                interstitial->Show();
                return;
            case FullScreenKind::Rewarded:
                rewarded = std::make_unique<engine::RewardedAd>(*w.display, "unit-r");
                w.Load(*rewarded);
                rewarded->Show();
                return;
            case FullScreenKind::Video:
                w.StartVideo();
                w.video->Show(spoton_test::kRewardedPlacement);
                return;
        }
    }
};

// A table of ads against answers. An interstitial takes close; a rewarded display ad takes close
// or earn; a video takes finish, skip or fail. A wrong answer comes back as a text that names the
// ones that fit, and the ad stays on show.
TEST(FullScreenAnswers, FitOnlyTheAdThatIsOnShow) {
    using Answer = std::function<std::optional<std::string>(FullScreenAds&)>;
    const Answer close = [](auto& s) { return s.Close(); };
    const Answer earn = [](auto& s) { return s.Earn(); };
    const Answer finish = [](auto& s) { return s.Finish(); };
    const Answer skip = [](auto& s) { return s.Skip(); };
    const Answer fail = [](auto& s) { return s.Fail(); };
    struct Case {
        FullScreenKind onShow;
        const char* answerName;
        Answer answer;
        std::optional<std::string> error;  // nothing: the answer ends the show
    };
    const char* kNone = "no full-screen ad is on show";
    const char* kVideo = "a video ad is on show: answer it with finish, skip or fail";
    const std::vector<Case> cases = {
        {FullScreenKind::None, "close", close, kNone},
        {FullScreenKind::None, "earn", earn, kNone},
        {FullScreenKind::None, "finish", finish, kNone},
        {FullScreenKind::Interstitial, "close", close, std::nullopt},
        {FullScreenKind::Interstitial, "earn", earn,
         "an interstitial is on show: it has no reward, answer it with close"},
        {FullScreenKind::Interstitial, "skip", skip,
         "an interstitial is on show: answer it with close"},
        {FullScreenKind::Rewarded, "close", close, std::nullopt},
        {FullScreenKind::Rewarded, "earn", earn, std::nullopt},
        {FullScreenKind::Rewarded, "finish", finish,
         "a rewarded display ad is on show: answer it with close or earn"},
        {FullScreenKind::Video, "close", close, kVideo},
        {FullScreenKind::Video, "earn", earn, kVideo},
        {FullScreenKind::Video, "finish", finish, std::nullopt},
        {FullScreenKind::Video, "skip", skip, std::nullopt},
        {FullScreenKind::Video, "fail", fail, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::FullScreenKindName(c.onShow)) + " answered " +
                     c.answerName);
        // A new world for each case, because a refused answer leaves its ad in the slot and would
        // block the next one. The OnShow is declared after it and so destroyed first, while the
        // display SDK its ads refer to still exists.
        AdsWorld w;
        OnShow show;
        show.Begin(w, c.onShow);
        // Must hold before the answer is tried: with an empty slot, every answer would get the "no
        // full-screen ad" text.
        ASSERT_EQ(w.screen->showingKind(), c.onShow);
        EXPECT_EQ(c.answer(*w.screen), c.error);
        // Still showing means that the answer was refused and there was an ad to begin with. A
        // video answered with close gives an error, so it stays; answered with skip it gives none,
        // so it is gone. With None there is an error too, but nothing that could be showing.
        EXPECT_EQ(w.screen->IsShowing(), c.error.has_value() && c.onShow != FullScreenKind::None)
            << "a refused answer changes nothing";
    }
}

using FullScreenClicks = AdsFixture;

// While a full-screen ad is up, any point counts as part of it, even one outside the design
// screen, so no click falls through to the game. ClickAt returns whether the ads took the click,
// not whether it did something: the click on the centre is taken and the ad stays.
TEST_F(FullScreenClicks, TheCloseXClosesAStillAndEverythingElseIsSwallowed) {
    engine::InterstitialAd ad(*display, "unit");
    log.Watch(ad, "ad");
    Load(ad);
    ad.Show();
    EXPECT_TRUE(screen->BlocksGameInput());
    const Vec2 centre(960, 540), offScreen(-50, 540);  // a point on a window bar
    EXPECT_EQ(screen->HitTest(centre), AdControl::Creative);
    EXPECT_EQ(screen->HitTest(offScreen), AdControl::Creative);
    EXPECT_EQ(screen->HitTest(AdLayout::SkipControl(kScreen).center()), AdControl::Creative)
        << "a still has no skip";
    EXPECT_TRUE(screen->ClickAt(centre));
    EXPECT_TRUE(ad.isShowing());

    EXPECT_EQ(screen->HitTest(AdLayout::CloseControl(kScreen).center()), AdControl::Close);
    EXPECT_TRUE(screen->ClickAt(AdLayout::CloseControl(kScreen).center()));
    // Input is given back as soon as the click closes the ad, one frame before the game hears of
    // the close.
    EXPECT_FALSE(screen->BlocksGameInput());
    e.Tick();
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"ad loaded", "ad opening", "ad closed"}));
    EXPECT_FALSE(screen->ClickAt(centre)) << "the game's click again";
}

// Skip becomes available 5 s into the show. The same point is tested at 4.9 s, where it is plain
// creative, and at 5.1 s, where it is the control.
TEST_F(FullScreenClicks, SkipIsOfferedOnlyAfterItsTime) {
    StartVideo();
    video->Show(spoton_test::kRewardedPlacement);
    const Vec2 skip = AdLayout::SkipControl(kScreen).center();
    Wait(4.9);
    EXPECT_FALSE(screen->skipOffered());
    EXPECT_EQ(screen->HitTest(skip), AdControl::Creative);
    Wait(0.2);
    EXPECT_EQ(screen->HitTest(skip), AdControl::Skip);
    EXPECT_EQ(screen->HitTest(AdLayout::CloseControl(kScreen).center()), AdControl::Creative)
        << "a video has no close X";
    // Removes the ready and start reports, leaving the result of the skip alone in the log.
    log.lines.clear();
    EXPECT_TRUE(screen->ClickAt(skip));
    e.Tick();
    EXPECT_EQ(log.Events(), std::vector<std::string>{"video finish Rewarded_Android Skipped"});
}

// For a rewarded display ad a skip ends in the same events as an early close, with no "ad earned"
// between opening and closed. The wait of 5.1 s is needed for the control to be there to click.
TEST_F(FullScreenClicks, SkippingARewardedDisplayAdForfeitsTheReward) {
    engine::RewardedAd ad(*display, "unit");
    log.Watch(ad, "ad");
    Load(ad);
    ad.Show();
    Wait(5.1);
    EXPECT_TRUE(screen->ClickAt(AdLayout::SkipControl(kScreen).center()));
    e.Tick();
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"ad loaded", "ad opening", "ad closed"}));
}

// The banner's place is known before its ad arrives, so the same point can be tried empty, filled
// and hidden. For the bottom banner it is (960, 1035), the middle of 596 to 1324 and of 990 to
// 1080.
TEST_F(FullScreenClicks, ABannerSwallowsClicksOnItAndNowhereElse) {
    engine::BannerView banner(*display, "unit", AdSize::Banner, AdPosition::Bottom);
    const Vec2 onBanner = banner.designRect(kScreen).center();
    EXPECT_EQ(screen->HitTest(onBanner), AdControl::None) << "nothing there before it loads";
    Load(banner);
    EXPECT_EQ(screen->HitTest(onBanner), AdControl::Banner);
    EXPECT_TRUE(screen->ClickAt(onBanner));
    EXPECT_FALSE(screen->ClickAt({960, 540}));
    // A visible banner takes the clicks that land on it but leaves the rest of the game's input
    // alone, unlike a full-screen ad.
    EXPECT_FALSE(screen->BlocksGameInput());
    banner.Hide();
    EXPECT_FALSE(screen->ClickAt(onBanner));
    EXPECT_EQ(screen->HitTest(Vec2(std::nanf(""))), AdControl::None);
}

// A Banner is 728 by 90 design px: centred it starts at (1920 - 728) / 2 = 596, on the right at
// 1920 - 728 = 1192, at the bottom at 1080 - 90 = 990. A MediumRectangle is 300 by 250, which
// gives 810, 1620 and 830 in the same way. These come out whole, so exact comparison works.
TEST(AdLayouts, BannersSitFlushWithTheEdgesAtTheirPosition) {
    struct Case {
        AdSize size;
        AdPosition position;
        PixelRect expected;
    };
    const Case cases[] = {
        {AdSize::Banner, AdPosition::Top, {{596, 0}, {1324, 90}}},
        {AdSize::Banner, AdPosition::Bottom, {{596, 990}, {1324, 1080}}},
        {AdSize::Banner, AdPosition::TopLeft, {{0, 0}, {728, 90}}},
        {AdSize::Banner, AdPosition::BottomRight, {{1192, 990}, {1920, 1080}}},
        {AdSize::MediumRectangle, AdPosition::TopRight, {{1620, 0}, {1920, 250}}},
        {AdSize::MediumRectangle, AdPosition::BottomLeft, {{0, 830}, {300, 1080}}},
        {AdSize::MediumRectangle, AdPosition::Bottom, {{810, 830}, {1110, 1080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::AdSizeName(c.size)) + " at " +
                     std::string(engine::AdPositionName(c.position)));
        EXPECT_EQ(AdLayout::BannerRect(c.size, c.position, kScreen), c.expected);
    }
}

TEST(AdLayouts, FullScreenControlsStayOnTheScreenAndApart) {
    const PixelRect screen{Vec2(0.0f), kScreen};
    for (const PixelRect& r :
         {AdLayout::CloseControl(kScreen), AdLayout::SkipControl(kScreen), AdLayout::ProgressBar(kScreen)}) {
        // The lower corner must lie inside, while the far corner may touch the screen's edge,
        // which is why it is compared with <=.
        EXPECT_TRUE(screen.Contains(r.min));
        EXPECT_LE(r.max.x, screen.max.x);
        EXPECT_LE(r.max.y, screen.max.y);
    }
    // y grows downwards, so the skip control has to end at or above the top of the progress bar
    // for the two not to overlap.
    EXPECT_LE(AdLayout::SkipControl(kScreen).max.y, AdLayout::ProgressBar(kScreen).min.y);
}

}  // namespace
