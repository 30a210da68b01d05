#pragma once
// The backend under Device (device.h): what actually happens on this kind of machine.
// Device checks its input and records every use before calling in, so a backend only
// gets well-formed requests: URLs are non-empty and hold no control bytes (no NUL).
// Called on the main thread only.

#include <string>

namespace engine {

class DevicePlatform {
  public:
    virtual ~DevicePlatform() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    // Asks the application to end (the window closes at the end of the frame loop).
    virtual void RequestQuit() = 0;
    // One short vibration.
    virtual void Vibrate() = 0;
};

}  // namespace engine
