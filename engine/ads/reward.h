#pragma once
// What a rewarded display ad grants once the user watched it (OnUserEarnedReward). The
// game decides what the reward is worth; the SDK only passes on the booked type and amount
// (DisplayAds::SetReward).

#include <string>

namespace engine {

struct Reward {
    std::string type = "reward";  // the booked reward's name. Default "reward".
    int amount = 1;               // how many of it. Default 1.

    friend bool operator==(const Reward&, const Reward&) = default;
};

}  // namespace engine
