#pragma once
// The game's scenes. The splash is the first scene of the build and the program starts
// in it; the garage must sit at build index 1 because the splash loads it by index,
// while the driving scene loads it by name.

#include <string_view>

namespace game::scenes {

inline constexpr int kSplashBuildIndex = 0;
inline constexpr std::string_view kSplashName = "Splash";
inline constexpr int kGarageBuildIndex = 1;
inline constexpr std::string_view kGarageName = "Garage";
inline constexpr std::string_view kGamePlayName = "GamePlay";
// The level editor, opened from the garage.
inline constexpr std::string_view kEditorName = "Editor";

}  // namespace game::scenes
