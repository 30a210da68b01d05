// The ads through the console: placements at the game's moments, a rewarded video paid
// once, and a game started offline or with nothing to serve.
#include <gtest/gtest.h>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

// The order matters: the interstitial from the level button is closed before driving, the balance
// is read before the double-coins click, and the payout is checked only after the video finishes.
TEST(AdsFlow, PlacementsFollowTheGameAndADoubleCoinsVideoPaysOnce) {
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "5"});
    game.Send("wait 3.5");
    json ads = game.Send("ads");
    EXPECT_EQ(ads["banner"]["visible"], true);
    EXPECT_EQ(ads["banner"]["position"], "Top");
    game.Send("click OnPlay");
    game.Send("click LevelButton0");
    ads = game.Send("ads");
    EXPECT_EQ(ads["banner"]["visible"], false);
    EXPECT_EQ(ads["interstitial"]["showing"], true);
    game.Send("ad close");
    game.Send("wait 1");
    game.Send("drive 1 0");
    // A parked car turns kinematic. The poll gives it 300 steps of 0.05, about 15 game seconds,
    // and a car that never parks fails only at the later checks.
    for (int i = 0; i < 300 && game.Send("vehicle")["kinematic"] != true; ++i)
        game.Send("wait 0.05");
    game.Send("drive 0 0");
    game.Send("wait 10.2");
    ads = game.Send("ads");
    EXPECT_EQ(ads["banner"]["position"], "TopLeft");
    EXPECT_EQ(ads["rect"]["visible"], true);
    EXPECT_EQ(ads["rect"]["position"], "BottomLeft");
    game.Send("ad close");
    // Taken before the click, so the check below measures the whole gain: with 100 here and 50 on
    // the panel, the store must end at 200.
    const int before = game.Send("store get CC")["value"];
    const int level =
        std::stoi(game.Send("inspect TotalCoinInComplete")["text"].get<std::string>());
    game.Send("wait 1");
    EXPECT_TRUE(game.Send("click OnClickDoubleCoins")["ok"]);
    // The click only marks the doubling as pending; finishing the video pays and clears it.
    EXPECT_EQ(game.Send("ads")["IsCoinsDouble"], true);
    EXPECT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("wait 0.1");
    EXPECT_EQ(game.Send("store get CC")["value"], before + 2 * level);
    EXPECT_EQ(game.Send("ads")["IsCoinsDouble"], false);
    // Leaves time for a late second payment to show.
    game.Send("wait 2");
    EXPECT_EQ(game.Send("store get CC")["value"], before + 2 * level) << "paid once";
}

TEST(AdsFlow, OfflineThereIsNoBannerAndLevelOneIsStillWon) {
    TempDir dir;
    GameProcess game(dir.path(), {"--offline"});
    game.Send("wait 3.5");
    EXPECT_EQ(game.Send("ads")["banner"]["exists"], false);
    // Loading the scene directly skips the level button and the interstitial it offers.
    game.Send("load GamePlay");
    game.Send("drive 1 0");
    for (int i = 0; i < 300 && game.Send("vehicle")["kinematic"] != true; ++i)
        game.Send("wait 0.05");
    game.Send("drive 0 0");
    game.Send("wait 10.2");
    EXPECT_EQ(game.Send("inspect LevelCompleted")["active"], true);
    EXPECT_TRUE(game.Send("click OnNext")["ok"]) << "no ad covers the panel";
}

TEST(AdsFlow, NoFillStartsBothStandInsEmpty) {
    TempDir dir;
    GameProcess game(dir.path(), {"--no-ad-fill"});
    // Longer than the 3.5 after which the first test sees its banner, so empty slots are not
    // merely still loading.
    game.Send("wait 4");
    const json ads = game.Send("ads");
    EXPECT_EQ(ads["interstitial"]["loaded"], false);
    EXPECT_EQ(ads["rewarded"]["loaded"], false);
    EXPECT_EQ(ads["video"]["ready"], false);
    EXPECT_EQ(ads["banner"]["visible"], false);
}
