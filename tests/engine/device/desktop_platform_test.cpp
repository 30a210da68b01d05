/*
 * Checks which URLs the desktop backend passes to the browser, and in what form. Two tables go
 * through static functions, one answering yes or no and the other giving the address to open, so
 * neither needs a platform object. The last test creates a platform and follows a refused URL to
 * its log line.
 */
#include "engine/device/desktop_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace {

TEST(DesktopPlatform, OnlyWebUrlsGoToTheBrowser) {
    struct Case {
        std::string_view url;
        bool opens;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"https://spoton.example/privacy", true, "web page"},
        {"http://spoton.example", true, "plain http"},
        {"HTTPS://SPOTON.EXAMPLE", true, "schemes are case-insensitive"},
        {"market://details?id=com.spoton.game", false, "phone store page"},
        {"itms-apps://itunes.example/app/id1", false, "phone store page"},
        {"mailto:team@spoton.example", false, "mail"},
        {"file:///etc/passwd", false, "local file"},
        {"javascript:alert(1)", false, "script"},
        {"/usr/bin/xdg-open", false, "a path"},
        {"https://", false, "scheme with nothing after it"},
        {"http:/spoton.example", false, "one slash"},
        {" https://spoton.example", false, "leading space"},
        {"httpsx://spoton.example", false, "longer scheme"},
        {"", false, "empty"},
    };
    for (const Case& c : cases) {
        // Checks go on after a failed row, so the trace is what tells the rows apart.
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(engine::DesktopPlatform::OpensInBrowser(c.url), c.opens) << c.url;
    }
}

TEST(DesktopPlatform, APhoneStorePageOpensAsTheStoresWebPageAndOddOnesNotAtAll) {
    struct Case {
        std::string_view url;
        // Empty means that there is nothing to open.
        std::optional<std::string> address;
        const char* reason;
    };
    // Taken from the class so that the expected addresses follow a change of the prefix; made a
    // string so that identifiers can be appended.
    const std::string web(engine::DesktopPlatform::kStoreWebPage);
    // A store link is not a browser URL itself but is rewritten to prefix plus identifier, whose
    // letter case is kept. An odd character refuses the whole link instead of cutting it:
    // "com.x&launch=true" does not become the page of "com.x".
    const std::vector<Case> cases = {
        {"https://spoton.example/privacy", "https://spoton.example/privacy",
         "web pages as they are"},
        {"market://details?id=com.spoton.game", web + "com.spoton.game", "the game's store page"},
        {"MARKET://details?id=com.spoton_2.Game", web + "com.spoton_2.Game", "any case of scheme"},
        {"market://details?id=", std::nullopt, "no identifier"},
        {"market://details?id=com.x&launch=true", std::nullopt, "more than an identifier"},
        {"market://details?id=a b", std::nullopt, "a space"},
        {"market://details?id=a/../b", std::nullopt, "a path"},
        {"market://search?q=spoton", std::nullopt, "another store link"},
        {"itms-apps://itunes.example/app/id1", std::nullopt, "another store"},
        {"mailto:team@spoton.example", std::nullopt, "mail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Compares optionals: equal when both are empty or both hold the same text.
        EXPECT_EQ(engine::DesktopPlatform::BrowserAddress(c.url), c.address) << c.url;
    }
}

TEST(DesktopPlatform, ARefusedUrlIsLoggedAsNotAvailableWithoutTouchingTheSystem) {
    // No SDL set up here: the refused URL must never reach it.
    engine::Log::TakeLines();
    engine::DesktopPlatform platform;
    platform.OpenUrl("file:///etc/passwd");
    // TakeLines also empties the log, so after the call at the top only lines from this platform
    // are counted.
    const std::vector<std::string> lines = engine::Log::TakeLines();
    // Stops here on a wrong count, as the next check indexes the first line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not available on desktop"), std::string::npos) << lines[0];
}

}  // namespace
