#pragma once
// Who the game is to the stores: its application identifier, which "Rate us" opens the
// store's page of (market://details?id=…).

#include <string_view>

namespace game {

inline constexpr std::string_view kApplicationIdentifier = "com.spoton.game";

}  // namespace game
