// The garage as a player browses it: the coin label, the cars one after another, the
// paint shop opened and closed, through the garage's own buttons.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

// Drives a real game process by text commands and judges the garage from the JSON replies: each
// test clicks a button, lets frames or seconds pass, then inspects named objects or reads the
// store. Every test gets its own process and temporary directory, so no balance or purchase
// carries over between tests. `dir` must stay declared before `game`, which is built from its path
// and has to be destroyed first.
struct Showroom : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "3"}};

    void SetUp() override { game.Send("wait 3.5"); }

    json Inspect(const std::string& name) { return game.Send("inspect " + name); }
};

}  // namespace

// A count that ends at the 32-bit limit: the float the label counts in rounds past it.
TEST_F(Showroom, TheCoinLabelNeverShowsAWrappedValue) {
    // The start lies 147 below the limit, so a larger reward has to be cut off. Floats this large
    // are 128 apart: 2147483647 becomes 2147483648, one past what a 32-bit int holds.
    const long long start = 2147483500;
    game.Send("store set CC " + std::to_string(start));
    ASSERT_TRUE(game.Send("click OnClickRewardCoinInMenu")["ok"]);
    ASSERT_TRUE(game.Send("ad finish")["ok"]);
    game.Send("frames 1");
    const long long limit = 2147483647;
    EXPECT_EQ(game.Send("store get CC")["value"], limit) << "the balance is held at the limit";
    for (int frame = 0; frame < 200; ++frame) {
        const std::string shown = Inspect("TotalCoins")["text"];
        // Parsed as 64 bits, so a label that went negative or past the limit still compares
        // correctly.
        const long long value = std::stoll(shown);
        EXPECT_GE(value, start) << "frame " << frame << " shows " << shown;
        EXPECT_LE(value, limit) << "frame " << frame << " shows " << shown;
        // The expectations above do not stop the test; leaving here reports the first bad frame
        // instead of up to 200.
        if (value < start || value > limit)
            break;
        game.Send("frames 1");
    }
    EXPECT_EQ(Inspect("TotalCoins")["text"], std::to_string(limit));
}

namespace {
constexpr double kPi = 3.14159265358979323846;
// The view direction of an object posed by Euler angles in degrees (pitch about x, then
// yaw about y, no roll): +z turned.
std::array<double, 3> Forward(const json& euler) {
    const double pitch = euler[0].get<double>() * kPi / 180.0;
    const double yaw = euler[1].get<double>() * kPi / 180.0;
    // Pitch 0 and yaw 90 give (1, 0, 0); pitch 90 gives (0, -1, 0), so a positive pitch looks
    // down. The result has unit length.
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}
}  // namespace

TEST_F(Showroom, AfterEachBrowseTheCameraKeepsTheCarInView) {
    // The Prev in the middle makes the row reverse direction twice.
    for (const char* arrow : {"Next", "Next", "Prev", "Next", "Next"}) {
        SCOPED_TRACE(std::string("after ") + arrow);
        ASSERT_TRUE(game.Send(std::string("click ") + arrow)["ok"]);
        // The pose is read once, 4.5 seconds after the click; the view during the move is not
        // checked.
        game.Send("wait 4.5");
        const json cam = Inspect("ShowroomCamera");
        const json car = Inspect("VehicleSpawnPoint")["worldPosition"];
        double to[3], length = 0;
        for (int i = 0; i < 3; ++i) {
            to[i] = car[i].get<double>() - cam["worldPosition"][i].get<double>();
            length += to[i] * to[i];
        }
        length = std::sqrt(length);
        EXPECT_GT(length, 6.0) << "the camera orbits at its distance";
        EXPECT_LT(length, 13.0) << "the camera orbits at its distance";
        const auto f = Forward(cam["localEulerAngles"]);
        // `f` has unit length, so dividing by the distance alone gives the cosine. A larger cosine
        // is a smaller angle: at distance 10 the car may sit about 2.6 off the axis.
        const double cosine = (f[0] * to[0] + f[1] * to[1] + f[2] * to[2]) / length;
        EXPECT_GT(cosine, std::cos(15.0 * kPi / 180.0)) << "the car is in the middle of the view";
    }
}

TEST_F(Showroom, EveryCarShowsItsOwnPaintAndWheels) {
    const json white = json::array({1.0, 1.0, 1.0, 1.0});
    std::vector<std::string> paints;
    // The cap ends the loop if the first paint never comes round again.
    for (int shown = 0; shown < 20; ++shown) {
        const json body = Inspect("Body")["material"];
        const json wheel = Inspect("WheelFL")["material"];
        const std::string name = body["name"];
        if (!paints.empty() && name == paints.front())
            break;  // round the whole row
        paints.push_back(name);
        SCOPED_TRACE(name);
        // Fails only when both conditions hold, so a white main colour alone is accepted.
        EXPECT_FALSE(body["mainColor"] == white && body["mainTexture"] == "")
            << "a plain white body";
        EXPECT_FALSE(wheel["mainColor"] == white && wheel["mainTexture"] == "")
            << "plain white wheels";
        ASSERT_TRUE(game.Send("click Next")["ok"]);
        game.Send("frames 1");
    }
    // If Next changed nothing, the second pass would match the first paint and stop with one
    // entry, which fails here.
    EXPECT_GT(paints.size(), 2u) << "the whole row was seen";
}

TEST_F(Showroom, ClosingTheShopAfterTryingAnUnownedPaintGivesPlayBack) {
    game.Send("store set CC 1000");
    ASSERT_TRUE(game.Send("click Customize")["ok"]);
    ASSERT_TRUE(game.Send("click SpawnColor")["ok"]);
    ASSERT_TRUE(game.Send("click Item3")["ok"]) << "try a paint that is not owned";
    // Without an offer on screen, the later checks that it is gone would prove nothing.
    ASSERT_EQ(Inspect("BuyButton")["active"], true);
    EXPECT_EQ(Inspect("PriceText")["text"], "Price 500");
    ASSERT_TRUE(game.Send("click Customize")["ok"]) << "close the shop";
    EXPECT_EQ(Inspect("BuyButton")["active"], false) << "no price over Play";
    EXPECT_EQ(game.Send("click BuyButton")["ok"], false);
    EXPECT_EQ(Inspect("Play")["interactable"], true);
    EXPECT_TRUE(game.Send("click Play")["ok"]);
    EXPECT_EQ(Inspect("LevelSelect")["active"], true) << "Play opens the level grid";
    EXPECT_EQ(game.Send("store get CC")["value"], 1000) << "nothing was bought";
    EXPECT_EQ(game.Send("store get Color03")["value"], nullptr);
}

// A press of the buy button that buys nothing (too few coins) leaves everything as it was,
// the button still on offer and still; one that pays buys. Items and cars alike.
TEST_F(Showroom, APurchaseShortOfCoinsChangesNothingAndAPurchaseThatPaysBuys) {
    struct Case {
        const char* what;
        std::vector<std::string> offer;  // clicks that bring the buy button up
        int coins;
        bool bought;
    };
    // Order matters: stored purchases outlive a garage load, so the paint is tried one coin short
    // before it is bought.
    const std::vector<Case> cases = {
        {"a paint, one coin short",
         {"click Customize", "click SpawnColor", "click Item3"},
         499,
         false},
        {"a paint, paid in full",
         {"click Customize", "click SpawnColor", "click Item3"},
         500,
         true},
        {"a rim, no coins", {"click Customize", "click SpawnRims", "click Item2"}, 0, false},
        {"a car, no coins", {"click Next"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading closes whatever the previous case left open, so each click list starts from
        // the same screen.
        ASSERT_EQ(game.Send("load Garage")["ok"], true);
        game.Send("wait 0.3");
        game.Send("store set CC " + std::to_string(c.coins));
        for (const std::string& click : c.offer)
            ASSERT_EQ(game.Send(click)["ok"], true) << click;
        game.Send("frames 1");
        ASSERT_EQ(Inspect("BuyButton")["activeInHierarchy"], true);
        const json rest = Inspect("BuyButton")["rect"];
        // The press itself must be accepted even when the coins fall short; only its effect
        // differs.
        ASSERT_EQ(game.Send("click BuyButton")["ok"], true);
        game.Send("frames 3");
        // Compares "balance changed" with "should buy": 499 staying 499 matches false, 500
        // becoming anything else matches true. The amount taken is not checked.
        EXPECT_EQ(game.Send("store get CC")["value"] != c.coins, c.bought);
        if (!c.bought) {
            EXPECT_EQ(Inspect("BuyButton")["rect"], rest) << "the button stays where it was";
            EXPECT_EQ(Inspect("BuyButton")["activeInHierarchy"], true) << "still on offer";
        }
    }
}
