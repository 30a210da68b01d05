#pragma once
// The device backend of tests and headless runs: nothing leaves the process. It keeps
// what reached it, so a test can tell a request Device refused from one passed on.

#include <string>
#include <vector>

#include "engine/device/device_platform.h"

namespace engine {

class RecordingPlatform : public DevicePlatform {
  public:
    void OpenUrl(const std::string& url) override { urls_.push_back(url); }
    void RequestQuit() override { ++quits_; }
    void Vibrate() override { ++vibrations_; }

    const std::vector<std::string>& urls() const { return urls_; }  // in call order
    int quits() const { return quits_; }
    int vibrations() const { return vibrations_; }

  private:
    std::vector<std::string> urls_;
    int quits_ = 0;
    int vibrations_ = 0;
};

}  // namespace engine
