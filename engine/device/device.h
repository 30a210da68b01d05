#pragma once
// What the game asks of the device it runs on: open a web or store page, quit, vibrate,
// whether the network is reachable, and a log line. (Who the game is, its application
// identifier, is the game's own: game/shared/app_identity.h.)
// Provided to the game as an engine service (Engine::Provide<Device>) by app/.
//
// Every request is recorded before it is passed on to the backend (device_platform.h),
// whatever the backend does with it, so the automation console and tests can ask what the
// game used: vibrations(), openedUrls(), quitRequested().
//
// Odd input never takes the game down: an empty URL, or one with control bytes (C0 or
// DEL, NUL included), is logged and refused — not recorded, not passed on.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device_platform.h"

namespace engine {

class Device {
  public:
    // `platform`: the backend; null gives a RecordingPlatform (tests, headless runs).
    explicit Device(std::unique_ptr<DevicePlatform> platform = nullptr);

    // Records and passes on `url`; false when refused (see above).
    bool OpenUrl(std::string_view url);
    // Records and passes on a request to end the application.
    void RequestQuit();
    // Records and passes on one short vibration.
    void Vibrate();

    // Whether the network can be reached. Default true. Set by the console's
    // `network on|off` and by the --offline option; the game reads it before online
    // features (ads, store pages).
    bool IsNetworkReachable() const { return networkReachable_; }
    void SetNetworkReachable(bool reachable);

    // Writes an info line to the engine log (log.h).
    void Log(std::string_view line);

    // --- what was used
    int vibrations() const { return vibrations_; }
    // Accepted URLs in call order (including those the backend could not open).
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    bool quitRequested() const { return quitRequested_; }

    DevicePlatform& platform() { return *platform_; }

  private:
    std::unique_ptr<DevicePlatform> platform_;
    std::vector<std::string> openedUrls_;
    int vibrations_ = 0;
    bool quitRequested_ = false;
    bool networkReachable_ = true;
};

}  // namespace engine
