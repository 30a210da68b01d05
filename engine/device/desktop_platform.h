#pragma once
// The device backend of the desktop window, on SDL. The application initialises SDL (video,
// events, game controllers) before using it and shuts SDL down after; this backend only
// calls into it.
//   OpenUrl      http:// and https:// URLs open in the system browser (SDL_OpenURL). A
//                phone store page, market://details?id=ID (ID of letters, digits, dots
//                and underscores), opens as that store's web page. Any other scheme
//                (mailto:, file:, a bare path, a store link of another shape) is logged
//                as not available on desktop and never handed to the system.
//   RequestQuit  pushes an SDL_QUIT event; the window's event loop ends the game.
//   Vibrate      rumbles every open game controller for kRumbleMillis; without one,
//                nothing happens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/device_platform.h"

namespace engine {

class DesktopPlatform : public DevicePlatform {
  public:
    // Length of one vibration on a game controller, ms.
    static constexpr uint32_t kRumbleMillis = 250;

    // Whether OpenUrl hands `url` to the system browser: a scheme of http or https (any
    // case) followed by "://" and at least one more character. Needs no SDL.
    static bool OpensInBrowser(std::string_view url);
    // What OpenUrl hands to the browser for `url`: the URL itself, the web form of a store
    // page, or nothing (see the top). Needs no SDL.
    static std::optional<std::string> BrowserAddress(std::string_view url);
    // The store's web page of application `id`, where a desktop opens market:// links.
    static constexpr std::string_view kStoreWebPage =
        "https://play.google.com/store/apps/details?id=";

    void OpenUrl(const std::string& url) override;
    void RequestQuit() override;
    void Vibrate() override;
};

}  // namespace engine
