// The garage through the console: buying at the price boundary, starting a level from
// the grid, and the grid after a win.
#include <gtest/gtest.h>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

// One game process carries its state through the whole test: the car bought becomes the stored
// selection, and the level won later changes the grid. A failed ASSERT ends the test where the
// later steps would have nothing to work on.
TEST(GarageFlow, BuyAtTheBoundaryThenPlayWinAndComeBack) {
    // Declared before the game, so it is destroyed after it and the folder outlives the process
    // using it.
    TempDir dir;
    GameProcess game(dir.path(), {"--seed", "3"});
    game.Send("wait 3.2");
    EXPECT_EQ(game.Send("inspect Play")["interactable"], true);
    EXPECT_EQ(game.Send("inspect BuyButton")["active"], false);
    EXPECT_EQ(game.Send("inspect TotalCoins")["text"], "0");
    json wheel = game.Send("inspect SetControls1");
    EXPECT_EQ(wheel["color"], json::array({0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(wheel["localScale"], json::array({5.0, 5.0, 5.0}));

    game.Send("click Next");
    EXPECT_EQ(game.Send("inspect Play")["interactable"], false);
    EXPECT_EQ(game.Send("inspect BuyButton")["active"], true);
    // The price is read off the screen, so the test holds whatever the car costs. "Price " is six
    // characters: "Price 500" would give 500, and the ASSERT keeps stoi from text of another
    // shape.
    const std::string priceText = game.Send("inspect PriceText")["text"];
    ASSERT_EQ(priceText.rfind("Price ", 0), 0u);
    const int price = std::stoi(priceText.substr(6));
    // Browsing to a car stores no selection; the key is still unset until the purchase below
    // writes 1.
    EXPECT_EQ(game.Send("store get SelectedCar")["value"], nullptr);

    game.Send("store set CC " + std::to_string(price - 1));
    game.Send("click BuyButton");
    EXPECT_EQ(game.Send("store get CC")["value"], price - 1) << "one coin short buys nothing";
    game.Send("store set CC " + std::to_string(price));
    game.Send("click BuyButton");
    EXPECT_EQ(game.Send("store get CC")["value"], 0);
    EXPECT_EQ(game.Send("store get Vehicles1")["value"], 1);
    EXPECT_EQ(game.Send("store get SelectedCar")["value"], 1);
    // Read straight after the purchase, since the red lasts only briefly: 2.1 seconds later the
    // text is white again.
    EXPECT_EQ(game.Send("inspect TotalCoins")["color"], json::array({1.0, 0.0, 0.0, 1.0}));
    game.Send("wait 2.1");
    json coins = game.Send("inspect TotalCoins");
    EXPECT_EQ(coins["text"], "0");
    EXPECT_EQ(coins["color"], json::array({1.0, 1.0, 1.0, 1.0}));

    game.Send("click Prev");  // back to the hatchback for a straight drive
    EXPECT_TRUE(game.Send("click OnPlay")["ok"]);
    EXPECT_TRUE(game.Send("click LevelButton0")["ok"]);
    EXPECT_EQ(game.Send("store get SelectedLevel")["value"], 0);
    EXPECT_TRUE(game.Send("ad close")["ok"]) << "the level button offers an interstitial";
    game.Send("wait 0.5");
    ASSERT_EQ(game.Send("scene")["name"], "GamePlay");

    game.Send("drive 1 0");
    // At most 300 waits of 0.05 s, 15 seconds of driving. Running out fails nothing here; the
    // LevelCompleted check below catches it.
    for (int i = 0; i < 300 && game.Send("vehicle")["kinematic"] != true; ++i)
        game.Send("wait 0.05");
    game.Send("drive 0 0");
    game.Send("wait 10.2");
    ASSERT_EQ(game.Send("inspect LevelCompleted")["active"], true);
    game.Send("ad close");
    EXPECT_TRUE(game.Send("click OnHome#1")["ok"]) << "the level-complete panel's home";
    game.Send("wait 0.5");
    ASSERT_EQ(game.Send("scene")["name"], "Garage");
    game.Send("click OnPlay");
    // Buttons count from 0 and levels from 1, so winning level 1 unlocks LevelButton1 and leaves
    // LevelButton2 locked.
    EXPECT_EQ(game.Send("inspect LevelButton0/UnlockedImage")["active"], true) << "level 1 open";
    EXPECT_EQ(game.Send("inspect LevelButton1/Current")["active"], true) << "level 2 current";
    EXPECT_EQ(game.Send("inspect LevelButton1/LevelNumber")["color"],
              json::array({0.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(game.Send("inspect LevelButton2/LockedImage")["active"], true) << "level 3 locked";
    EXPECT_EQ(game.Send("inspect LevelButton2")["enabled"], false);
}
