// The first-run seeding cut short: the game killed between two of its writes on the very
// first start (each write is committed on its own). Whatever prefix of the seeding reached
// the file, the next start must still give the player car 0 and level 1.
#include "engine/ui/button.h"
#include "game/garage/main_menu.h"
#include "tests/game/game_fixture.h"

using spoton_test::GameFixture;

namespace {

class InterruptedSeeding : public GameFixture, public ::testing::WithParamInterface<int> {};

// The writes of a complete seeding, in the order the garage makes them.
std::vector<std::string> SeedingKeys() {
    std::vector<std::string> keys{"Levels0", "Vehicles0"};
    for (const char* family : {"Color", "Decals", "Rims"})
        for (int v = 0; v < 6; ++v)
            keys.push_back(family + std::to_string(v) + "0");
    keys.insert(keys.end(), {"Music", "Sound", "Controls", "FirstRun"});
    return keys;
}

}  // namespace

// GetParam(): how many of the seeding's writes reached the file before the kill.
TEST_P(InterruptedSeeding, TheNextStartCanStillPlayLevelOne) {
    const auto keys = SeedingKeys();
    for (int i = 0; i < GetParam(); ++i)
        store().SetInt(keys[std::size_t(i)], 1);
    Enter("Garage");
    Run(2.5);
    auto& menu = *game::MainMenu::Instance(engine);
    ASSERT_TRUE(menu.Play);
    EXPECT_TRUE(menu.Play->interactable()) << "car 0 can be driven";
    EXPECT_EQ(store().GetInt("Levels0"), 1) << "level 1 is open";
    EXPECT_EQ(store().GetInt("Vehicles0"), 1);
}

// Any prefix, up to the whole seeding: "FirstRun" is its last write, so a cut-short
// seeding runs again and level 1 and car 0 are always there.
INSTANTIATE_TEST_SUITE_P(WritesThatLanded, InterruptedSeeding,
                         ::testing::Values(0, 1, 2, 3, 23, 24));
