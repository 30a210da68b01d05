// A store edited by hand or left by an older build: every key holding values the game
// never writes (negative, huge, outside every list). The game starts, shows, plays and
// pays without crashing, using its fallbacks.
#include <climits>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text3d.h"
#include "game/customization/car_custom_manager.h"
#include "game/customization/number_plate.h"
#include "game/garage/main_menu.h"
#include "game/level/finish_point.h"
#include "game/level/game_manager.h"
#include "game_fixture.h"

using spoton_test::GameFixture;

namespace {
class HostileStore : public GameFixture, public ::testing::WithParamInterface<int> {};

const char* const kKeys[] = {
    "CC",      "Sound",     "Music",  "Controls", "SelectedCar", "SelectedLevel",  "CurrentLevel",
    "Levels0", "Vehicles0", "Color0", "Color00",  "Decals0",     "DecalsEquiped0", "Rims0",
    "FirstRun"};
}  // namespace

TEST_P(HostileStore, EveryKeyAtOnceStillPlays) {
    const int value = GetParam();
    for (const char* key : kKeys)
        store().SetInt(key, value);
    store().SetString("NumberPlate0", std::string(4096, '\xff'));
    Enter("Garage");
    Run(2.5);
    auto& menu = *game::MainMenu::Instance(engine);
    menu.Next();
    menu.Prev();
    menu.OnPlay();
    if (auto* shop = game::CarCustomManager::Instance(engine)) {
        shop->SpawnColor();
        shop->ApplyDecale(0);
        shop->SpawnRims();
    }
    Enter("GamePlay");
    auto& gm = *game::GameManager::Instance(engine);
    gm.RewardDoubleCoins();
    Run(2.0);
    EXPECT_GE(gm.currentLevel, 0);
    EXPECT_LT(gm.currentLevel, int(gm.Levels.size()));
}

INSTANTIATE_TEST_SUITE_P(Values, HostileStore,
                         ::testing::Values(-1, -999999, 7, 99999, INT_MAX, INT_MIN));

TEST_F(HostileStore, ABalanceAtTheLimitDoesNotWrapRound) {
    store().RunFirstRunSeeding(nullptr);
    store().SetInt("CC", INT_MAX - 10);
    Enter("GamePlay");
    auto& gm = *game::GameManager::Instance(engine);
    gm.coinsAmount = 500;
    gm.OfferDoubleCoins();
    gm.RewardDoubleCoins();
    EXPECT_EQ(store().GetInt("CC"), INT_MAX);
    Run(2.0);
    EXPECT_EQ(gm.TotalCoinInComplete->text, std::to_string(INT_MAX));
}

// A plate edited by hand to a huge text: the garage's plates show no more than the entry
// field lets a player type (whole characters), however long the stored text is.
TEST_F(HostileStore, AHugeStoredPlateIsShownCutToTheFieldsLength) {
    store().RunFirstRunSeeding(nullptr);
    const std::string euro = "\xe2\x82\xac";  // three bytes, one character
    std::string plate;
    for (int i = 0; i < 200'000; ++i)
        plate += euro + "A";
    store().SetString("NumberPlate0", plate);
    Enter("Garage");
    Run(0.5);
    auto& menu = *game::MainMenu::Instance(engine);
    auto& shop = *game::CarCustomManager::Instance(engine);
    ASSERT_TRUE(menu.VehicleSpawned);
    ASSERT_TRUE(shop.NumberInput);
    const int limit = shop.NumberInput->characterLimit;
    ASSERT_GT(limit, 0);
    auto* plates = menu.VehicleSpawned->GetComponent<game::NumberPlate>();
    ASSERT_NE(plates, nullptr);
    std::string expected;
    for (int i = 0; i < limit; ++i)
        expected += i % 2 == 0 ? euro : "A";
    for (const auto& label : {plates->FrontPlate, plates->BackPlate}) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text, expected);
    }
    EXPECT_EQ(store().GetString("NumberPlate0"), plate) << "the stored text is left alone";
}
