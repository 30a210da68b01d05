// The star rule of a won level, the par rule the levels' data was set by, and how a win
// is kept in the store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/level/star_rating.h"
#include "game/progress/progress_store.h"

using game::RateWin;
using game::WinMeasure;

TEST(StarRating, OneForTheWinOneForTheParOneForParkingWell) {
    // Every comparison with NaN is false, so a limit written as "not over" would let it pass;
    // these cases pin that NaN loses its star.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* why;
        WinMeasure win;  // seconds, par, inBay, heading
        int stars;
        bool inTime, parked;
    } cases[] = {
        {"quick and square in the bay", {12.3, 20, 1.0f, 0.0f}, 3, true, true},
        {"exactly on par counts", {20.0, 20, 1.0f, 0.0f}, 3, true, true},
        {"a hair over a whole second is that second", {20.0000001, 20, 1.0f, 0.0f}, 3, true, true},
        {"20.2 s shows as 21 s: over a par of 20", {20.2, 20, 1.0f, 0.0f}, 2, false, true},
        {"slow but neat", {95.0, 20, 0.97f, 2.0f}, 2, false, true},
        {"quick but half out of the bay", {10.0, 20, 0.5f, 1.0f}, 2, true, false},
        {"quick but crooked", {10.0, 20, 1.0f, 12.0f}, 2, true, false},
        {"the least share that counts", {10.0, 20, game::kParkedShare, 0.0f}, 3, true, true},
        {"just under it", {10.0, 20, game::kParkedShare - 0.01f, 0.0f}, 2, true, false},
        {"the largest heading error that counts",
         {10.0, 20, 1.0f, game::kParkedHeadingDegrees},
         3,
         true,
         true},
        {"just over it", {10.0, 20, 1.0f, game::kParkedHeadingDegrees + 0.1f}, 2, true, false},
        {"slow, out and crooked: the win's own star", {60.0, 20, 0.1f, 45.0f}, 1, false, false},
        {"no par: no time star", {1.0, 0, 1.0f, 0.0f}, 2, false, true},
        {"a time that is not a number", {std::nan(""), 20, 1.0f, 0.0f}, 2, false, true},
        {"a share that is not a number", {10.0, 20, kNaN, 0.0f}, 2, true, false},
        {"a heading that is not a number", {10.0, 20, 1.0f, kNaN}, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const game::StarRating r = RateWin(c.win);
        EXPECT_EQ(r.stars, c.stars);
        EXPECT_EQ(r.inTime, c.inTime);
        EXPECT_EQ(r.parked, c.parked);
    }
}

// The bay is a line without a sense of direction, so the error folds into 0 to 90 degrees: a car
// facing 180 degrees round scores 0. Height is dropped first, and lengths don't matter, as {1, 0,
// 1} still gives 45. A car pointing straight up has no ground direction and gets the worst value,
// 90.
TEST(StarRating, HeadingErrorIsAgainstTheBaysLineEitherWayRound) {
    const engine::Vec3 bay{0, 0, 1};
    struct Case {
        const char* why;
        engine::Vec3 car;
        float degrees;
    } cases[] = {
        {"along the bay", {0, 0, 1}, 0.0f},
        {"reversed in: the same line", {0, 0, -1}, 0.0f},
        {"across the bay", {1, 0, 0}, 90.0f},
        {"45 degrees to the right", {1, 0, 1}, 45.0f},
        {"10 degrees off, backwards", {-std::sin(0.17453293f), 0, -std::cos(0.17453293f)}, 10.0f},
        {"tilted on a ramp: the height does not count", {0, 0.5f, 2}, 0.0f},
        {"no direction on the ground", {0, 1, 0}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(game::HeadingErrorDegrees(c.car, bay), c.degrees, 0.05f);
    }
    // A bay turned on the lot: measured against its own line.
    EXPECT_NEAR(game::HeadingErrorDegrees({1, 0, 0}, {-1, 0, 0}), 0.0f, 0.05f);
}

// The time is multiplied by 1.25, rounded up to a multiple of 5 and held at 5 or more: 83 s gives
// 103.75, so 105, while 12 s gives exactly 15 and stays there.
TEST(StarRating, ParIsTheSlowestCarsTimeAndAQuarterInWholeFiveSeconds) {
    struct Case {
        double slowest;
        int par;
    } cases[] = {
        {10.6, 15},                         // 13.25
        {12.0, 15},                         // exactly 15
        {12.1, 20},                         // 15.125
        {20.0, 25},                         // exactly 25
        {24.0, 30}, {83.0, 105}, {1.0, 5},  // never under 5 s
        {0.0, 5},   {-3.0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slowest);
        const int par = game::ParFromAutopilotTime(c.slowest);
        EXPECT_EQ(par, c.par);
        // Zero and negative times only check the floor of 5. For real times the par is a whole
        // number no smaller than the time, so rounding the time up can't push it over.
        if (c.slowest > 0) {
            // The car it was set from earns the time star.
            EXPECT_TRUE(RateWin({c.slowest, par, 1.0f, 0.0f}).inTime);
        }
    }
}

// Percentages round down and degrees round up, so 78.5% reads 78% and 11.2 degrees reads 12. When
// both share and heading miss, as in the last case, only the share is named.
TEST(StarRating, TheNoteSaysWhatWasMissed) {
    struct Case {
        WinMeasure win;
        std::string note;
    } cases[] = {
        {{11.5, 20, 1.0f, 0.0f}, "Quick and neat: 12 s, par 20 s"},
        {{20.4, 20, 1.0f, 0.0f}, "Time 21 s, par 20 s"},
        {{12.0, 20, 0.785f, 0.0f}, "Park further in: 78% in the bay"},
        {{12.0, 20, 0.95f, 11.2f}, "Park straighter: 12\xC2\xB0 off the bay's line"},
        {{31.0, 20, 0.2f, 40.0f}, "Time 31 s, par 20 s  \xC2\xB7  Park further in: 20% in the bay"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::StarsNote(c.win, RateWin(c.win)), c.note);
}

TEST(StarRating, TheStoreKeepsTheMostStarsAndTheQuickestTimeAndNothingElse) {
    auto prefs = engine::Prefs::OpenInMemory();
    game::ProgressStore store(*prefs);
    store.SetInt("CC", 1234);
    struct Step {
        const char* why;
        int stars;
        double seconds;
        int storedStars, storedTime;
    } steps[] = {
        {"the first win", 2, 31.2, 2, 32},
        {"a worse, slower run lowers nothing", 1, 60.0, 2, 32},
        {"more stars, slower: the stars rise, the time stays", 3, 40.0, 3, 32},
        {"fewer stars, quicker: the time falls, the stars stay", 1, 18.5, 3, 19},
    };
    // The steps share one store, so their order matters: each expects what the earlier ones left.
    // Stars and time are kept apart, so the final 3 and 19 come from different runs.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        game::StarRating rating;
        rating.stars = s.stars;
        game::RecordWin(store, 7, rating, s.seconds);
        EXPECT_EQ(store.GetInt("Stars7"), s.storedStars);
        EXPECT_EQ(store.GetInt("BestTime7"), s.storedTime);
    }
    // Only the two keys of level 7 were written beside the balance.
    std::size_t keys = 0;
    for (const engine::PrefsEntry& entry : prefs->Dump()) {
        ++keys;
        EXPECT_TRUE(entry.key == "CC" || entry.key == "Stars7" || entry.key == "BestTime7")
            << entry.key;
    }
    // The loop alone would also pass if a key were missing; the count shows that all three are
    // there.
    EXPECT_EQ(keys, 3u);
    EXPECT_EQ(store.GetInt("CC"), 1234);
    // A stored time that makes no sense (edited to 0) is replaced by a real one.
    store.SetInt("BestTime3", 0);
    // Taking the smaller of the two times would keep the 0 for good, so a stored 0 has to count as
    // no time at all.
    game::RecordWin(store, 3, game::StarRating{}, 25.0);
    EXPECT_EQ(store.GetInt("BestTime3"), 25);
}
