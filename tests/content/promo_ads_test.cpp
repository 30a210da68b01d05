// The game's own ad pictures stay on their creative: a banner's strip and card inside the
// banner's place (the engine draws the "Ad" badge over that place, and the game's buttons
// lie next to it), the still and the video inside the design screen, landscape and
// portrait.
#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>

#include "content/look/promo_ads.h"
#include "engine/ads/ad_layout.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/window_fit.h"
#include "tests/support/headless_imgui.h"

namespace {

using engine::PixelRect;
using engine::Vec2;

// The design screen of a window of `window` px.
PixelRect ScreenOf(Vec2 window) {
    return {Vec2(0.0f), engine::DesignScreen::SizeFor(window)};
}

class PromoAds : public ::testing::Test {
  protected:
    // Design-px bounds of what `draw` put on a window of `window` px.
    template <class F>
    std::optional<PixelRect> Drawn(Vec2 window, F draw) {
        imgui.Begin(window);
        ImDrawList& list = imgui.BackgroundList();
        const engine::WindowFit fit(window);
        const engine::AdPen pen(fit, list, ImGui::GetFont());
        draw(pen);
        const std::optional<PixelRect> bounds =
            spoton_test::HeadlessImGui::Bounds(list, fit.scale());
        imgui.End();
        return bounds;
    }

    spoton_test::HeadlessImGui imgui;
    const content::look::PromoAdArtwork art;
};

TEST_F(PromoAds, BannersStayInTheirPlace) {
    const struct {
        engine::AdSize size;
        engine::AdPosition position;
        const char* why;
    } cases[] = {
        {engine::AdSize::Banner, engine::AdPosition::Top, "a banner is a wide strip"},
        {engine::AdSize::MediumRectangle, engine::AdPosition::BottomLeft, "a rectangle a card"},
    };
    for (const Vec2 window : {Vec2(1920, 1080), Vec2(1080, 1920)}) {
        for (const auto& c : cases) {
            const PixelRect place = engine::AdLayout::BannerRect(
                c.size, c.position, engine::DesignScreen::SizeFor(window));
            const auto drawn =
                Drawn(window, [&](const engine::AdPen& pen) { art.Banner(pen, place); });
            ASSERT_TRUE(drawn.has_value()) << c.why;
            EXPECT_EQ(*drawn, place) << c.why << " in " << window.x << "x" << window.y
                                     << ": the gradient fills the place, nothing lies beyond";
        }
    }
}

TEST_F(PromoAds, FullScreenPicturesFillTheDesignScreen) {
    for (const Vec2 window : {Vec2(1920, 1080), Vec2(2400, 1080), Vec2(1080, 2400)}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        for (const float progress : {0.0f, 0.5f, 1.0f}) {
            const auto video =
                Drawn(window, [&](const engine::AdPen& pen) { art.Video(pen, progress); });
            ASSERT_TRUE(video.has_value());
            const PixelRect screen = ScreenOf(window);
            // The car drives in from beyond the left edge: the picture is cut there by the
            // window, but nothing lies beyond the other edges.
            EXPECT_LE(video->max.x, screen.max.x + 0.5f);
            EXPECT_GE(video->min.y, screen.min.y - 0.5f);
            EXPECT_LE(video->max.y, screen.max.y + 0.5f);
        }
        const auto still = Drawn(window, [&](const engine::AdPen& pen) { art.Still(pen); });
        ASSERT_TRUE(still.has_value());
        EXPECT_EQ(*still, ScreenOf(window));
    }
}

}  // namespace
