/*
 * These tests pin down the pixel rectangles that UiRect components resolve to, and how the design
 * screen they are laid out on follows the window. MakeRect builds a rect from a plain Layout, and
 * ExpectRect compares the result with corners worked out by hand. The layout tests run on a fresh
 * engine, whose design screen starts at 1920x1080, while later ones resize that screen and read
 * the same rects again. The window tests check the mapping between window pixels and design pixels
 * by itself, down to windows with no area.
 */
#include "engine/ui/ui_rect.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The scale goes to the object's transform and the other fields to the component. A null parent
// makes a root object, so its rect is laid out against the design screen. The reference returned
// is to a component on a scene object, so it is of use only while that object lives.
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

// Compares corner by corner with a thousandth of a pixel of slack, because anchors, pivots and
// scales go through float arithmetic.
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
    // In each axis the size is the anchor span plus sizeDelta, and the pivot sits at the anchor
    // plus anchoredPosition. The bottom-centre button has its anchor at (960, 1080) and its pivot
    // at (960, 1040), so 300x120 spans x 810 to 1110 and y 920 to 1040. Stretched with -40, the
    // width is 1920 - 40 = 1880. With -2000 it would be -80, and is held at 0. In the last case
    // the scaled parent ends at (1060, 640), where the child starts, its 10 px doubled to 20.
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
        // Each case gets its own engine, so no object or screen size carries over from the case
        // before.
        engine::Engine e;
        auto& scene = e.scenes().active();
        // Taking the address is sound because the scene holds the object; the pointer must not
        // outlive the engine declared just above.
        engine::GameObject* parent =
            c.parent ? &MakeRect(scene, *c.parent, nullptr).gameObject() : nullptr;
        ExpectRect(MakeRect(scene, c.rect, parent).ScreenRect(), c.expected);
    }
}

TEST(UiRect, ParentWithoutRectMeansTheDesignScreen) {
    engine::Engine e;
    auto& scene = e.scenes().active();
    // The offset and the scale of 3 are there to be noticed: if the child took either from its
    // grandparent, it would miss the default place of 910 to 1010 by 490 to 590.
    auto& panel = MakeRect(scene, {.anchoredPosition = {500, 300}, .scale = {3, 3, 1}}, nullptr);
    // The group has a transform but no UiRect, which breaks the chain of rects between the child
    // and the panel.
    auto& group = scene.CreateObject("Group", &panel.transform());
    auto& child = MakeRect(scene, {}, &group);

    ExpectRect(child.ScreenRect(), {{910, 490}, {1010, 590}});
    EXPECT_EQ(child.parentRect(), nullptr);
}

TEST(WindowFit, TheDesignScreenCoversEveryWindowShape) {
    struct Case {
        const char* reason;
        Vec2 window;
        float scale;
        Vec2 design;
    };
    // The scale is window pixels per design pixel: the smaller of the two ratios of window to
    // reference size. For 800x600 these are 800 / 1920 = 0.417 and 600 / 1080 = 0.556. Taking
    // 0.417 keeps the width at 1920 and makes the height 600 / 0.417 = 1440. A window taller than
    // wide is measured against 1080x1920 instead.
    const std::vector<Case> cases = {
        {"same size", {1920, 1080}, 1.0f, {1920, 1080}},
        {"same shape, smaller", {1280, 720}, 2.0f / 3.0f, {1920, 1080}},
        {"taller (4:3): the design screen grows in height",
         {800, 600},
         800.0f / 1920.0f,
         {1920, 1440}},
        {"wider: the design screen grows in width", {2400, 1080}, 1.0f, {2400, 1080}},
        {"upright phone: the portrait reference, grown in height",
         {1080, 2400},
         1.0f,
         {1080, 2400}},
        {"upright, smaller", {720, 1280}, 2.0f / 3.0f, {1080, 1920}},
        {"square counts as landscape", {1000, 1000}, 1000.0f / 1920.0f, {1920, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const engine::WindowFit fit(c.window);
        EXPECT_NEAR(fit.scale(), c.scale, 1e-6f);
        EXPECT_NEAR(fit.designSize().x, c.design.x, 1e-2f);
        EXPECT_NEAR(fit.designSize().y, c.design.y, 1e-2f);
        // Going to the window and back must return the same point, which holds only if both
        // directions use the same scale and offset.
        const Vec2 back = fit.ToDesign(fit.ToWindow({123.0f, 456.0f}));
        EXPECT_NEAR(back.x, 123.0f, 1e-3f);
        EXPECT_NEAR(back.y, 456.0f, 1e-3f);
        // No bars: the design screen's corners are the window's.
        ExpectRect(fit.viewport(), {{0, 0}, c.window});
    }
}

TEST(DesignScreen, FollowsTheWindowItLaysOutFor) {
    engine::Engine e;
    engine::DesignScreen& screen = engine::DesignScreen::Of(e);
    ExpectRect(screen.Rect(), {{0, 0}, {1920, 1080}});  // a new engine: the default window
    EXPECT_FALSE(screen.Portrait());

    screen.SetWindowSize({1080, 2400});
    ExpectRect(screen.Rect(), {{0, 0}, {1080, 2400}});
    EXPECT_TRUE(screen.Portrait());

    auto& scene = e.scenes().active();
    // A bottom-right corner button reaches the window's corner at any shape.
    auto& corner = MakeRect(
        scene, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {200, 100}},
        nullptr);
    // With anchor and pivot both at (1, 1), the rect ends on the screen's corner: 1080 - 200 = 880
    // and 2400 - 100 = 2300.
    ExpectRect(corner.ScreenRect(), {{880, 2300}, {1080, 2400}});

    screen.SetWindowSize({0, 0});  // a minimised window keeps the layout
    ExpectRect(screen.Rect(), {{0, 0}, {1080, 2400}});

    // Another engine lays out for its own window: the two share nothing.
    engine::Engine other;
    auto& otherCorner = MakeRect(
        other.scenes().active(),
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {200, 100}},
        nullptr);
    ExpectRect(otherCorner.ScreenRect(), {{1720, 980}, {1920, 1080}});
    // Read again after the second engine has laid out its own corner, to show that the portrait
    // size of the first is untouched.
    ExpectRect(corner.ScreenRect(), {{880, 2300}, {1080, 2400}});

    screen.SetWindowSize(engine::DesignScreen::kDefaultWindow);
    ExpectRect(corner.ScreenRect(), {{1720, 980}, {1920, 1080}});
}

TEST(UiRect, APortraitPlacementTakesOverOnPortraitScreensOnly) {
    engine::Engine e;
    engine::DesignScreen& screen = engine::DesignScreen::Of(e);
    auto& scene = e.scenes().active();
    auto& play = MakeRect(scene,
                          {.anchorMin = {0.5f, 1},
                           .anchorMax = {0.5f, 1},
                           .pivot = {0.5f, 1},
                           .anchoredPosition = {-390, -60},
                           .sizeDelta = {300, 110}},
                          nullptr);
    // The last two pairs are the offset and the size. On a 1080x2400 screen the pivot lands at x
    // 540 - 250 = 290 and y 2400 - 210 = 2190, so 460x110 spans 60 to 520 by 2080 to 2190.
    play.portrait =
        engine::UiRect::Placement{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-250, -210}, {460, 110}};
    // Centred in its parent, the child shows which parent rect was used: the middle is (570, 965)
    // in landscape and (290, 2135) in portrait.
    auto& child = MakeRect(scene, {.sizeDelta = {20, 10}}, &play.gameObject());
    ExpectRect(play.ScreenRect(), {{420, 910}, {720, 1020}});  // landscape: its own fields
    ExpectRect(child.ScreenRect(), {{560, 960}, {580, 970}});

    screen.SetWindowSize({1080, 2400});  // no frame needed
    ExpectRect(play.ScreenRect(), {{60, 2080}, {520, 2190}});
    ExpectRect(child.ScreenRect(), {{280, 2130}, {300, 2140}});  // children follow
    play.activeAnchoredPosition().y = -300;  // a run-time move edits the placement in force
    ExpectRect(play.ScreenRect(), {{60, 1990}, {520, 2100}});

    screen.SetWindowSize(engine::DesignScreen::kDefaultWindow);
    // The edit to -300 went into the portrait placement, so the landscape offset of -60 still puts
    // the bottom edge at 1080 - 60 = 1020.
    ExpectRect(play.ScreenRect(), {{420, 910}, {720, 1020}});
}

TEST(WindowFit, EmptyWindowsHitNothingOnTheDesignScreen) {
    const PixelRect screen{Vec2(0.0f), engine::DesignScreen::kLandscape};
    const engine::WindowFit minimised({0, 0});
    EXPECT_FALSE(minimised.hasArea());
    // The window point (0, 0) must not turn into a design point on the screen, or a pointer over a
    // minimised window could hit the UI.
    EXPECT_FALSE(screen.Contains(minimised.ToDesign({0, 0})));
    // Comparisons with NaN are false, so a test for "zero or less" would let this width through;
    // the area check has to demand a positive size.
    const engine::WindowFit broken({std::nanf(""), 600});
    EXPECT_FALSE(broken.hasArea());
}

}  // namespace
