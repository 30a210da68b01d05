/*
 * Checks that a device records each accepted request and forwards it to its backend, and that a
 * refused one reaches neither. The fixture hands a recording backend to the device and keeps a
 * plain pointer to it, so both sides can be compared after a call. Log lines collect in a buffer
 * shared between tests, which is why it is emptied before each fixture test and read back with
 * TakeLines.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/recording_platform.h"

namespace {

using namespace std::string_view_literals;

struct DeviceTest : ::testing::Test {
    DeviceTest() {
        auto owned = std::make_unique<engine::RecordingPlatform>();
        // Must be read before the move, which leaves the owning pointer null. It stays valid as
        // long as the device, which then owns the backend.
        backend = owned.get();
        device = std::make_unique<engine::Device>(std::move(owned));
        engine::Log::TakeLines();
    }
    engine::RecordingPlatform* backend = nullptr;
    std::unique_ptr<engine::Device> device;
};

TEST_F(DeviceTest, RecordsEveryRequestAndPassesItOn) {
    // The backend gets the store link unchanged; turning it into a web address is not the device's
    // work.
    EXPECT_TRUE(device->OpenUrl("https://spoton.example/privacy"));
    EXPECT_TRUE(device->OpenUrl("market://details?id=com.spoton.game"));
    device->Vibrate();
    device->Vibrate();
    device->RequestQuit();

    const std::vector<std::string> urls = {"https://spoton.example/privacy",
                                           "market://details?id=com.spoton.game"};
    EXPECT_EQ(device->openedUrls(), urls);
    EXPECT_EQ(device->vibrations(), 2);
    EXPECT_TRUE(device->quitRequested());
    EXPECT_EQ(backend->urls(), urls);
    EXPECT_EQ(backend->vibrations(), 2);
    EXPECT_EQ(backend->quits(), 1);
}

TEST_F(DeviceTest, RefusesEmptyUrlsAndControlBytesWithALogLine) {
    struct Case {
        const char* reason;
        std::string_view url;
    };
    // The NUL case needs its sv suffix: built from a plain literal, the view would end at the NUL
    // and hold an ordinary URL that is accepted.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"NUL cuts the URL short for the system", "https://a.example\0/evil"sv},
        {"newline", "https://a.example/\nrm -rf"},
        {"carriage return", "https://a.example/\r"},
        {"tab", "https://a.example/\t"},
        {"escape sequence", "https://a.example/\x1B[2J"},
        {"DEL", "https://a.example/\x7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_FALSE(device->OpenUrl(c.url));
        const std::vector<std::string> lines = engine::Log::TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
        // Where char is signed, bytes from 0x80 up are negative; the first comparison keeps them
        // from counting as control bytes.
        EXPECT_TRUE(std::none_of(lines[0].begin(), lines[0].end(), [](char ch) {
            return ch >= 0 && ch < 0x20;
        })) << "the log line itself holds no control bytes";
    }
    // Refusal comes before recording, so not even the device's own list has these URLs.
    EXPECT_TRUE(device->openedUrls().empty());
    EXPECT_TRUE(backend->urls().empty());
}

TEST_F(DeviceTest, NetworkReachabilityDefaultsOnAndLogsChanges) {
    EXPECT_TRUE(device->IsNetworkReachable());
    device->SetNetworkReachable(false);
    // Repeats the current state and must log nothing: three calls give two lines.
    device->SetNetworkReachable(false);
    EXPECT_FALSE(device->IsNetworkReachable());
    device->SetNetworkReachable(true);
    EXPECT_TRUE(device->IsNetworkReachable());
    EXPECT_EQ(engine::Log::TakeLines(),
              (std::vector<std::string>{"device: network off", "device: network on"}));
}

TEST_F(DeviceTest, Log) {
    // The text arrives as given, without the "device:" prefix of the device's own messages.
    device->Log("garage opened");
    EXPECT_EQ(engine::Log::TakeLines(), std::vector<std::string>{"garage opened"});
}

// A device needs no backend: requests are still accepted and counted, just not passed on.
TEST(Device, WithoutABackendRecordsOnly) {
    engine::Device device;
    EXPECT_TRUE(device.OpenUrl("https://spoton.example"));
    device.Vibrate();
    EXPECT_EQ(device.openedUrls().size(), 1u);
    EXPECT_EQ(device.vibrations(), 1);
    EXPECT_FALSE(device.quitRequested());
}

}  // namespace
