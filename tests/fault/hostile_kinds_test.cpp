// A store whose keys hold the other kind of value (edited by hand, or left by some other
// program): text in every integer key, integers in the plate keys. Reads of the wrong kind
// give the default (0, ""), so the game starts, shows, plays and pays as on a fresh store,
// and its own writes put the right kind back. (Hostile integers in every key are covered by
// tests/game/hostile_store_test.cpp.)
#include "engine/ui/text.h"
#include "engine/ui/text3d.h"
#include "game/customization/car_custom_manager.h"
#include "game/customization/number_plate.h"
#include "game/garage/main_menu.h"
#include "game/level/game_manager.h"
#include "tests/game/game_fixture.h"

using spoton_test::GameFixture;

namespace {

const char* const kIntegerKeys[] = {
    "CC",           "Sound",          "Music",   "Controls",  "SelectedCar", "SelectedLevel",
    "CurrentLevel", "Levels0",        "Levels1", "Vehicles0", "Color0",      "Color00",
    "Decals0",      "DecalsEquiped0", "Rims0",   "Rims00",    "FirstRun"};

class HostileKinds : public GameFixture {
  protected:
    // Text that looks like the number the key would hold, and some that does not.
    void FillWithWrongKinds() {
        const std::string texts[] = {"7",       "-1", "2147483648", "", std::string(3000, '9'),
                                     "\xff\xfe"};
        int i = 0;
        for (const char* key : kIntegerKeys)
            store().SetString(key, texts[i++ % std::size(texts)]);
        for (int v = 0; v < 6; ++v)
            store().SetInt("NumberPlate" + std::to_string(v), 123456 * (v + 1));
    }
};

TEST_F(HostileKinds, TextInIntegerKeysReadsAsNothingAndPlayWritesNumbersBack) {
    FillWithWrongKinds();
    Enter("Garage");
    Run(2.5);
    auto& menu = *game::MainMenu::Instance(engine);
    EXPECT_EQ(store().GetInt("FirstRun"), 1) << "text in FirstRun reads 0: the store is seeded";
    EXPECT_EQ(store().GetInt("Levels0"), 1);
    ASSERT_TRUE(menu.TotalCoins);
    EXPECT_EQ(menu.TotalCoins->text, "0") << "text in the balance reads as no coins";
    menu.Next();
    menu.Prev();
    menu.OnPlay();
    if (auto* shop = game::CarCustomManager::Instance(engine)) {
        shop->SpawnColor();
        shop->SpawnRims();
    }
    // A plate key holding a number shows no plate text.
    ASSERT_TRUE(menu.VehicleSpawned);
    if (auto* plates = menu.VehicleSpawned->GetComponent<game::NumberPlate>()) {
        ASSERT_TRUE(plates->FrontPlate);
        EXPECT_EQ(plates->FrontPlate->text, "");
    }

    store().SetString("SelectedLevel", "7");
    Enter("GamePlay");
    auto& gm = *game::GameManager::Instance(engine);
    EXPECT_EQ(gm.currentLevel, 0) << "the text \"7\" is not level 8";
    gm.coinsAmount = 300;
    gm.OfferDoubleCoins();
    store().SetString("CC", "lots");
    gm.RewardDoubleCoins();
    Run(2.0);
    EXPECT_EQ(store().GetInt("CC"), 600) << "the reward lands on a balance of 0, as a number";
}

}  // namespace
