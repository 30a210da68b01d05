#pragma once
// The device backend of the browser build: the page does what a phone's system would.
//   OpenUrl      http://, https:// and market:// addresses open in a new tab (no opener),
//                at once when the page may open one, else on the end of the tap that
//                asked for it (browsers open tabs only from a player's gesture). Any
//                other scheme is logged and never handed to the page.
//   RequestQuit  a page cannot close itself: logged, nothing else.
//   Vibrate      navigator.vibrate for kVibrateMillis where the browser has it.

#include <cstdint>
#include <string_view>

#include "engine/device/device_platform.h"

namespace engine {

class BrowserPlatform : public DevicePlatform {
  public:
    // Length of one vibration, ms.
    static constexpr uint32_t kVibrateMillis = 250;

    // Whether OpenUrl hands `url` to the page: a scheme of http, https or market (any
    // case) followed by "://" and at least one more character.
    static bool OpensInPage(std::string_view url);

    void OpenUrl(const std::string& url) override;
    void RequestQuit() override;
    void Vibrate() override;
};

}  // namespace engine
