#include "engine/device/desktop_platform.h"

#include <gtest/gtest.h>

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
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(engine::DesktopPlatform::OpensInBrowser(c.url), c.opens) << c.url;
    }
}

TEST(DesktopPlatform, StorePageIsLoggedAsNotAvailableWithoutTouchingTheSystem) {
    // No SDL set up here: the refused URL must never reach it.
    engine::Log::TakeLines();
    engine::DesktopPlatform platform;
    platform.OpenUrl("market://details?id=com.spoton.game");
    const std::vector<std::string> lines = engine::Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not available on desktop"), std::string::npos) << lines[0];
}

}  // namespace
