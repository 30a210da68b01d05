/*
 * Passes device requests to the web page through inline JavaScript, after checking an address
 * against a fixed list of schemes. Page features are looked up at call time, so a missing handler
 * or vibration support makes the call do nothing.
 */
#include "engine/device/browser_platform.h"

#include <emscripten.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

bool BrowserPlatform::OpensInPage(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://"),
                                    std::string_view("market://")}) {
        if (url.size() <= scheme.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i) {
            char c = url[i];
            // Folds ASCII capitals in the address alone, because the listed schemes are already
            // lower case.
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = c == scheme[i];
        }
        if (same)
            return true;
    }
    return false;
}

void BrowserPlatform::OpenUrl(const std::string& url) {
    if (!OpensInPage(url)) {
        Log::Warning("device: not opened in the browser: " + url);
        return;
    }
    // The page's handler takes the address as a plain string (never as code).
    EM_ASM(
        {
            if (Module["spotonOpenUrl"])
                Module["spotonOpenUrl"](UTF8ToString($0));
        },
        url.c_str());
}

void BrowserPlatform::RequestQuit() {
    Log::Info("device: a page cannot quit; the game goes on");
}

void BrowserPlatform::Vibrate() {
    EM_ASM(
        {
            if (navigator.vibrate)
                navigator.vibrate($0);
        },
        kVibrateMillis);
}

}  // namespace engine
