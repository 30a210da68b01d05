/*
 * Turns a moment of the game into a fixed list of ad steps and runs none of them itself. The lists
 * are constant arrays, and AdStepsFor hands out a view of one, so nothing is copied and the view
 * stays valid for the whole run. The order within a list matters, because the manager carries the
 * steps out front to back. Moments with the same answer share a list.
 */
#include "game/ads/ad_policy.h"

namespace game {

namespace {

using A = AdAction;
using P = AdScreenPosition;

// A finished or failed level shows the banner at the top-left and the rectangle at the
// bottom-left, after offering an interstitial.
constexpr AdStep kLevelEnded[] = {{A::ShowInterstitial},
                                  {A::ShowBanner},
                                  {A::MoveBanner, P::TopLeft},
                                  {A::ShowRect},
                                  {A::MoveRect, P::BottomLeft}};
// Leaving a panel (resume, home, restart, next) hides both.
constexpr AdStep kPanelLeft[] = {{A::HideBanner}, {A::HideRect}};

// The move comes first, so a hidden banner is already at the top centre when it appears.
constexpr AdStep kGarageStart[] = {{A::MoveBanner, P::TopCenter}, {A::ShowBanner}};
constexpr AdStep kLevelButton[] = {{A::HideBanner}, {A::ShowInterstitial}};
// Only prepares the rectangle; it stays hidden until a pause or the end of the level shows it.
constexpr AdStep kLevelStarted[] = {{A::CreateRect}};
constexpr AdStep kPaused[] = {{A::ShowInterstitial}, {A::ShowRect}, {A::MoveRect, P::BottomLeft}};

}  // namespace

std::span<const AdStep> AdStepsFor(AdEvent event) {
    switch (event) {
        case AdEvent::GarageStart:
            return kGarageStart;
        case AdEvent::LevelButton:
            return kLevelButton;
        case AdEvent::LevelStarted:
            return kLevelStarted;
        case AdEvent::LevelWon:
        case AdEvent::LevelFailed:
            return kLevelEnded;
        case AdEvent::Paused:
            return kPaused;
        case AdEvent::Resumed:
        case AdEvent::Home:
        case AdEvent::Restart:
        case AdEvent::Next:
            return kPanelLeft;
    }
    // Reached only by a value outside the enum; the empty list makes the manager's loop do
    // nothing.
    return {};
}

std::string_view AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::GarageStart:
            return "garage start";
        case AdEvent::LevelButton:
            return "level button";
        case AdEvent::LevelStarted:
            return "level started";
        case AdEvent::LevelWon:
            return "level won";
        case AdEvent::LevelFailed:
            return "level failed";
        case AdEvent::Paused:
            return "paused";
        case AdEvent::Resumed:
            return "resumed";
        case AdEvent::Home:
            return "home";
        case AdEvent::Restart:
            return "restart";
        case AdEvent::Next:
            return "next";
    }
    return "?";
}

}  // namespace game
