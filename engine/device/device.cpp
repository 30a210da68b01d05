/*
 * Checks, records and logs what the game asks of its device, and only then calls the backend, so
 * the record holds even if the backend does nothing. The network flag is plain state here;
 * changing it never reaches the backend.
 */
#include "engine/device/device.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/device/recording_platform.h"

namespace engine {
namespace {

bool IsControlByte(char c) {
    // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative and
    // pass for a control byte.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// `text` fit for one log line: control bytes as \xNN, cut after 200 bytes.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxBytes = 200;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMaxBytes; ++i) {
        if (IsControlByte(text[i])) {
            // Backslash, x, two hex digits and the terminating NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += escaped;
        } else {
            out.push_back(text[i]);
        }
    }
    if (text.size() > kMaxBytes)
        out += "...";
    return out;
}

}  // namespace

// platform_ is never null after this, which is why the methods below call it unchecked.
Device::Device(std::unique_ptr<DevicePlatform> platform)
    : platform_(platform ? std::move(platform) : std::make_unique<RecordingPlatform>()) {}

bool Device::OpenUrl(std::string_view url) {
    if (url.empty()) {
        engine::Log::Warning("device: refused to open an empty URL");
        return false;
    }
    for (char c : url) {
        if (IsControlByte(c)) {
            engine::Log::Warning("device: refused to open a URL with control bytes: " +
                                 Printable(url));
            return false;
        }
    }
    openedUrls_.emplace_back(url);
    engine::Log::Info("device: open URL " + Printable(url));
    // The backend gets a reference into openedUrls_, which a later OpenUrl can invalidate when the
    // vector grows; a backend that needs the URL afterwards must copy it.
    platform_->OpenUrl(openedUrls_.back());
    return true;
}

void Device::RequestQuit() {
    quitRequested_ = true;
    engine::Log::Info("device: quit requested");
    platform_->RequestQuit();
}

void Device::Vibrate() {
    ++vibrations_;
    platform_->Vibrate();
}

void Device::SetNetworkReachable(bool reachable) {
    if (reachable == networkReachable_)
        return;
    networkReachable_ = reachable;
    engine::Log::Info(reachable ? "device: network on" : "device: network off");
}

void Device::Log(std::string_view line) {
    engine::Log::Info(line);
}

}  // namespace engine
