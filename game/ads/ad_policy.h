#pragma once
// When the game shows which ad, in one place. Gameplay raises an AdEvent at a fixed
// moment (the garage starts, a level is won, the game is paused …); AdStepsFor() lists
// what the ad manager then does, in order, with the screen positions by name.
//
// The table is the game's ad policy: change it here, not at the call sites.

#include <span>
#include <string_view>

namespace game {

// Where a banner or the rectangle sits. The values are those of the manager's
// scene-set fields (`Admob_Ads::Position`, `Admob_Ads::RectPosition`).
enum class AdScreenPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5
};

// The moments of the game that the ad policy answers.
enum class AdEvent {
    GarageStart,   // the garage scene has started
    LevelButton,   // a level button was pressed in the garage
    LevelStarted,  // the driving scene has started
    LevelWon,      // the car stopped at the finish: the level-complete panel is up
    LevelFailed,   // the car touched something: the level-failed panel is up
    Paused,
    Resumed,
    Home,     // leaving the level for the garage
    Restart,  // the level starts again
    Next,     // on to the next level
};

enum class AdAction {
    ShowInterstitial,  // display-ad interstitial first, else the video network's
    ShowBanner,
    HideBanner,
    MoveBanner,  // to `position`
    CreateRect,  // a new medium rectangle, loaded and hidden
    ShowRect,
    HideRect,
    MoveRect,  // to `position`
};

struct AdStep {
    AdAction action;
    AdScreenPosition position = AdScreenPosition::TopLeft;  // Move* only
};

// The steps of one event, in the order the manager runs them.
std::span<const AdStep> AdStepsFor(AdEvent event);
std::string_view AdEventName(AdEvent event);

}  // namespace game
