#include "engine/ui/ui_rect.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/window_fit.h"

namespace {

using engine::PixelRect;
using engine::Vec2;
using engine::Vec3;

// A UiRect's fields, defaults as on the component.
struct Layout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec3 scale{1.0f};
};

engine::UiRect& MakeRect(engine::Scene& scene, const Layout& l, engine::GameObject* parent) {
    auto& obj = scene.CreateObject("Rect", parent ? &parent->transform() : nullptr);
    auto& r = obj.AddComponent<engine::UiRect>();
    r.anchorMin = l.anchorMin;
    r.anchorMax = l.anchorMax;
    r.pivot = l.pivot;
    r.anchoredPosition = l.anchoredPosition;
    r.sizeDelta = l.sizeDelta;
    obj.transform().SetLocalScale(l.scale);
    return r;
}

void ExpectRect(const PixelRect& got, const PixelRect& want) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3f);
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3f);
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3f);
}

TEST(UiRect, ScreenRectFollowsAnchorsPivotSizeAndScale) {
    struct Case {
        const char* reason;
        std::optional<Layout> parent;
        Layout rect;
        PixelRect expected;
    };
    const std::vector<Case> cases = {
        {"defaults: 100x100 in the middle of the screen", {}, {}, {{910, 490}, {1010, 590}}},
        {"bottom-centre button 40 px above the edge",
         {},
         {.anchorMin = {0.5f, 1},
          .anchorMax = {0.5f, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -40},
          .sizeDelta = {300, 120}},
         {{810, 920}, {1110, 1040}}},
        {"top-left corner, positive y moves down",
         {},
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {200, 50}},
         {{10, 20}, {210, 70}}},
        {"stretched over the screen with a 20 px margin",
         {},
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}},
         {{20, 20}, {1900, 1060}}},
        {"bar stretched along the top edge, 80 px high",
         {},
         {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 80}},
         {{0, 0}, {1920, 80}}},
        {"shrunk below nothing: empty at the pivot point",
         {},
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-2000, 0}},
         {{960, 0}, {960, 1080}}},
        {"scale 4 grows the rect about its centre pivot",
         {},
         {.scale = {4, 4, 4}},
         {{760, 340}, {1160, 740}}},
        {"scale 5 about a bottom-left pivot keeps that corner in place",
         {},
         {.anchorMin = {0, 1},
          .anchorMax = {0, 1},
          .pivot = {0, 1},
          .anchoredPosition = {100, -100},
          .sizeDelta = {100, 50},
          .scale = {5, 5, 5}},
         {{100, 730}, {600, 980}}},
        {"negative x scale mirrors about the pivot",
         {},
         {.pivot = {0, 0.5f}, .scale = {-1, 1, 1}},
         {{860, 490}, {960, 590}}},
        {"child stretched inside its parent with a 10 px margin",
         Layout{.anchorMin = {0, 0},
                .anchorMax = {0, 0},
                .pivot = {0, 0},
                .anchoredPosition = {100, 100},
                .sizeDelta = {400, 200}},
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}},
         {{110, 110}, {490, 290}}},
        {"a parent's scale moves and scales the child with it",
         Layout{.scale = {2, 2, 1}},
         {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {0, 0}, .sizeDelta = {10, 10}},
         {{1060, 640}, {1080, 660}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        engine::Engine e;
        auto& scene = e.scenes().active();
        engine::GameObject* parent =
            c.parent ? &MakeRect(scene, *c.parent, nullptr).gameObject() : nullptr;
        ExpectRect(MakeRect(scene, c.rect, parent).ScreenRect(), c.expected);
    }
}

TEST(UiRect, ParentWithoutRectMeansTheDesignScreen) {
    engine::Engine e;
    auto& scene = e.scenes().active();
    auto& panel = MakeRect(scene, {.anchoredPosition = {500, 300}, .scale = {3, 3, 1}}, nullptr);
    auto& group = scene.CreateObject("Group", &panel.transform());
    auto& child = MakeRect(scene, {}, &group);

    ExpectRect(child.ScreenRect(), {{910, 490}, {1010, 590}});
    EXPECT_EQ(child.parentRect(), nullptr);
}

TEST(WindowFit, FitsTheDesignScreenUniformlyWithBars) {
    struct Case {
        const char* reason;
        Vec2 window;
        float scale;
        Vec2 offset;
    };
    const std::vector<Case> cases = {
        {"same size", {1920, 1080}, 1.0f, {0, 0}},
        {"same shape, smaller", {1280, 720}, 2.0f / 3.0f, {0, 0}},
        {"taller window: bars above and below", {1280, 1024}, 2.0f / 3.0f, {0, 152}},
        {"wider window: bars left and right", {2560, 1080}, 1.0f, {320, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const engine::WindowFit fit(c.window);
        EXPECT_NEAR(fit.scale(), c.scale, 1e-6f);
        EXPECT_NEAR(fit.offset().x, c.offset.x, 1e-3f);
        EXPECT_NEAR(fit.offset().y, c.offset.y, 1e-3f);
        const Vec2 back = fit.ToDesign(fit.ToWindow({123.0f, 456.0f}));
        EXPECT_NEAR(back.x, 123.0f, 1e-3f);
        EXPECT_NEAR(back.y, 456.0f, 1e-3f);
        ExpectRect(fit.viewport(), {c.offset, c.offset + engine::DesignScreen::Size() * c.scale});
    }
}

TEST(WindowFit, BarsAndEmptyWindowsHitNothingOnTheDesignScreen) {
    const PixelRect screen = engine::DesignScreen::Rect();
    const engine::WindowFit tall({1280, 1024});
    EXPECT_FALSE(screen.Contains(tall.ToDesign({640, 100}))) << "on the top bar";
    EXPECT_TRUE(screen.Contains(tall.ToDesign({640, 200})));

    const engine::WindowFit minimised({0, 0});
    EXPECT_FALSE(minimised.hasArea());
    EXPECT_FALSE(screen.Contains(minimised.ToDesign({0, 0})));
}

}  // namespace
