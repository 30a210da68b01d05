// The garage as a player browses it: the coin label, the cars one after another, the
// paint shop opened and closed, through the garage's own buttons.
#include <gtest/gtest.h>

#include <string>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

struct Showroom : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "3"}};

    void SetUp() override { game.Send("wait 3.5"); }

    json Inspect(const std::string& name) { return game.Send("inspect " + name); }
};

}  // namespace

// A count that ends at the 32-bit limit: the float the label counts in rounds past it.
TEST_F(Showroom, TheCoinLabelNeverShowsAWrappedValue) {
    const long long start = 2147483500;
    game.Send("store set CC " + std::to_string(start));
    ASSERT_TRUE(game.Send("click OnClickRewardCoinInMenu")["ok"]);
    ASSERT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("frames 1");
    const long long limit = 2147483647;
    EXPECT_EQ(game.Send("store get CC")["value"], limit) << "the balance is held at the limit";
    for (int frame = 0; frame < 200; ++frame) {
        const std::string shown = Inspect("TotalCoins")["text"];
        const long long value = std::stoll(shown);
        EXPECT_GE(value, start) << "frame " << frame << " shows " << shown;
        EXPECT_LE(value, limit) << "frame " << frame << " shows " << shown;
        if (value < start || value > limit)
            break;
        game.Send("frames 1");
    }
    EXPECT_EQ(Inspect("TotalCoins")["text"], std::to_string(limit));
}
