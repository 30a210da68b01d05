/*
 * Carries out device requests through SDL: addresses are first turned into something a desktop
 * browser can open, quitting goes through the event queue, and vibration becomes controller
 * rumble. Failures to open an address or post the event are logged, not returned to the caller.
 */
#include "engine/device/desktop_platform.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// The prefix must be given in lower case, since capitals are folded in the text alone.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool DesktopPlatform::OpensInBrowser(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size())
            return true;
    return false;
}

std::optional<std::string> DesktopPlatform::BrowserAddress(std::string_view url) {
    if (OpensInBrowser(url))
        return std::string(url);
    constexpr std::string_view kStore = "market://details?id=";
    if (!StartsWithNoCase(url, kStore) || url.size() == kStore.size())
        return std::nullopt;
    const std::string_view id = url.substr(kStore.size());
    for (char c : id) {
        // Restricting the id to these characters keeps it a single value: "a&b" is refused, so
        // nothing can append further parameters to the web address.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok)
            return std::nullopt;
    }
    return std::string(kStoreWebPage) + std::string(id);
}

void DesktopPlatform::OpenUrl(const std::string& url) {
    const std::optional<std::string> address = BrowserAddress(url);
    if (!address) {
        Log::Warning("device: not available on desktop, not opened: " + url);
        return;
    }
    if (SDL_OpenURL(address->c_str()) != 0)
        Log::Warning(std::string("device: could not open URL: ") + SDL_GetError());
}

// Returns at once; the quit takes effect when the event loop reads the event.
void DesktopPlatform::RequestQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    if (SDL_PushEvent(&event) < 0)
        Log::Warning(std::string("device: could not post the quit event: ") + SDL_GetError());
}

void DesktopPlatform::Vibrate() {
    // Without the controller subsystem there is nothing to rumble, so this returns silently.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        // Only controllers the window opened: this backend opens none of its own.
        SDL_GameController* pad =
            SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        // The loop counts device indices while the lookup takes instance ids, hence the conversion
        // above; it yields null for a controller nobody has opened. Both motors run at full
        // strength, 0xFFFF being the 16-bit maximum.
        if (pad)
            SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, kRumbleMillis);
    }
}

}  // namespace engine
