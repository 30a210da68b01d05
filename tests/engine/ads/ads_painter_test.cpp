// What the ads draw into the window: nothing without an ad on screen, a banner inside its
// place scaled into the window, a full-screen ad over the whole window, bars included.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <limits>

#include "ads_fixture.h"
#include "engine/ads/ads_painter.h"
#include "engine/ui/window_fit.h"
#include "tests/support/headless_imgui.h"

namespace {

using engine::PixelRect;
using engine::Vec2;

// An ImGui frame with no backend: the painter draws into its background list.
struct Paint : spoton_test::AdsFixture {
    // Draws one frame into a window of `size` px; the bounds of what was drawn (empty when
    // nothing was).
    std::optional<PixelRect> Draw(Vec2 size) {
        imgui.Begin(size);
        ImDrawList& list = imgui.BackgroundList();
        engine::AdsPainter(nullptr).Draw(e, engine::WindowFit(size), list);
        const std::optional<PixelRect> bounds = spoton_test::HeadlessImGui::Bounds(list);
        imgui.End();
        return bounds;
    }
    spoton_test::HeadlessImGui imgui;
};

TEST_F(Paint, NothingWithoutAnAdOnScreen) {
    engine::BannerView banner(*display, "unit", engine::AdSize::Banner, engine::AdPosition::Top);
    EXPECT_EQ(Draw({1280, 720}), std::nullopt) << "not loaded yet";
    Load(banner);
    banner.Hide();
    EXPECT_EQ(Draw({1280, 720}), std::nullopt) << "hidden";
}

TEST_F(Paint, ABannerInsideItsPlaceScaledIntoTheWindow) {
    struct Case {
        engine::AdSize size;
        engine::AdPosition position;
        Vec2 window;  // px
    };
    const Case cases[] = {
        {engine::AdSize::Banner, engine::AdPosition::BottomRight, {1280, 720}},
        {engine::AdSize::MediumRectangle, engine::AdPosition::TopLeft, {1000, 1000}},  // bars
        {engine::AdSize::Banner, engine::AdPosition::Top, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::AdSizeName(c.size)) + " at " +
                     std::string(engine::AdPositionName(c.position)));
        engine::BannerView banner(*display, "unit", c.size, c.position);
        Load(banner);
        const auto drawn = Draw(c.window);
        ASSERT_TRUE(drawn.has_value());
        const engine::WindowFit fit(c.window);
        const PixelRect expected = fit.ToWindow(banner.designRect(fit.designSize()));
        EXPECT_NEAR(drawn->min.x, expected.min.x, 0.5f);
        EXPECT_NEAR(drawn->min.y, expected.min.y, 0.5f);
        EXPECT_NEAR(drawn->max.x, expected.max.x, 0.5f);
        EXPECT_NEAR(drawn->max.y, expected.max.y, 0.5f);
    }
}

TEST_F(Paint, AFullScreenAdCoversTheWholeWindow) {
    StartVideo();
    video->Show(spoton_test::kRewardedPlacement);
    Wait(6.0);  // the skip control is on offer too
    const auto drawn = Draw({1000, 1000});
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(*drawn, (PixelRect{{0, 0}, {1000, 1000}}));
}

}  // namespace
