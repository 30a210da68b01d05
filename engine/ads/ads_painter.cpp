#include "engine/ads/ads_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/ad_layout.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/engine.h"
#include "engine/ui/design_screen.h"
#include "engine/ui/window_fit.h"

namespace engine {
namespace {

// The "Spot On Pro" palette.
constexpr ImU32 kSkyTop = IM_COL32(12, 56, 115, 255);
constexpr ImU32 kSkyBottom = IM_COL32(6, 140, 153, 255);
constexpr ImU32 kSignBlue = IM_COL32(26, 90, 217, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kPale = IM_COL32(220, 236, 245, 255);
constexpr ImU32 kYellow = IM_COL32(255, 204, 26, 255);
constexpr ImU32 kInk = IM_COL32(20, 24, 32, 255);
constexpr ImU32 kShade = IM_COL32(0, 0, 0, 235);
constexpr ImU32 kAsphalt = IM_COL32(52, 56, 64, 255);
constexpr ImU32 kCarRed = IM_COL32(222, 52, 44, 255);

enum class Align { Left, Center };

// Draws on the design screen; converts to window px as it goes.
class Pen {
  public:
    Pen(const WindowFit& fit, ImDrawList& list, const ImFont* font)
        : fit_(fit), list_(list), font_(font) {}

    ImVec2 At(Vec2 design) const {
        const Vec2 w = fit_.ToWindow(design);
        return {w.x, w.y};
    }
    void Fill(const PixelRect& r, ImU32 color, float rounding = 0.0f) const {
        list_.AddRectFilled(At(r.min), At(r.max), color, rounding * fit_.scale());
    }
    void Outline(const PixelRect& r, ImU32 color, float rounding, float thickness) const {
        list_.AddRect(At(r.min), At(r.max), color, rounding * fit_.scale(), 0,
                      thickness * fit_.scale());
    }
    void Gradient(const PixelRect& r, ImU32 top, ImU32 bottom) const {
        list_.AddRectFilledMultiColor(At(r.min), At(r.max), top, top, bottom, bottom);
    }
    void Line(Vec2 a, Vec2 b, ImU32 color, float thickness) const {
        list_.AddLine(At(a), At(b), color, thickness * fit_.scale());
    }
    // `size`: design px of the text's height. `anchor`: the top-left corner (Left) or the
    // centre (Center) of the text.
    void Text(const std::string& text, float size, Vec2 anchor, ImU32 color, Align align) const {
        if (!font_ || text.empty())
            return;
        const float px = size * fit_.scale();
        const ImVec2 extent = font_->CalcTextSizeA(px, 1e9f, 0.0f, text.c_str());
        ImVec2 p = At(anchor);
        if (align == Align::Center)
            p = ImVec2(p.x - extent.x * 0.5f, p.y - extent.y * 0.5f);
        list_.AddText(font_, px, p, color, text.c_str());
    }

  private:
    const WindowFit& fit_;
    ImDrawList& list_;
    const ImFont* font_;
};

// A blue parking sign with a white "P" filling `r`.
void ParkingSign(const Pen& pen, const PixelRect& r) {
    const float rounding = r.height() * 0.18f;
    pen.Fill(r, kSignBlue, rounding);
    pen.Outline(r, kWhite, rounding, std::max(2.0f, r.height() * 0.05f));
    pen.Text("P", r.height() * 0.78f, r.center(), kWhite, Align::Center);
}

void Button(const Pen& pen, const PixelRect& r, const std::string& label) {
    pen.Fill(r, kYellow, r.height() * 0.5f);
    pen.Text(label, r.height() * 0.55f, r.center(), kInk, Align::Center);
}

void AdBadge(const Pen& pen, const PixelRect& creative) {
    const PixelRect badge = AdLayout::AdBadge(creative);
    pen.Fill(badge, kYellow, 4.0f);
    pen.Text("Ad", 20.0f, badge.center(), kInk, Align::Center);
}

// A banner view's creative: a strip when wide, a card otherwise.
void BannerCreative(const Pen& pen, const PixelRect& r) {
    pen.Gradient(r, kSkyTop, kSkyBottom);
    const float h = r.height();
    if (r.width() > 3.0f * h) {
        const PixelRect sign = PixelRect::FromPositionSize(r.min + Vec2(52, 8), {h - 16, h - 16});
        ParkingSign(pen, sign);
        const float textX = sign.max.x + 18.0f;
        pen.Text("Spot On Pro", h * 0.36f, {textX, r.min.y + h * 0.12f}, kWhite, Align::Left);
        pen.Text("Every car unlocked. Park anywhere.", h * 0.24f, {textX, r.min.y + h * 0.56f},
                 kPale, Align::Left);
        Button(pen,
               PixelRect::FromPositionSize({r.max.x - 150.0f, r.min.y + h * 0.22f},
                                           {132.0f, h * 0.56f}),
               "Get it");
    } else {
        const float side = h * 0.36f;
        ParkingSign(pen, PixelRect::FromPositionSize(
                             {r.center().x - side * 0.5f, r.min.y + h * 0.1f}, {side, side}));
        pen.Text("Spot On Pro", h * 0.13f, {r.center().x, r.min.y + h * 0.58f}, kWhite,
                 Align::Center);
        pen.Text("Park like a pro", h * 0.08f, {r.center().x, r.min.y + h * 0.7f}, kPale,
                 Align::Center);
        Button(pen,
               PixelRect::FromPositionSize({r.center().x - r.width() * 0.3f, r.min.y + h * 0.78f},
                                           {r.width() * 0.6f, h * 0.15f}),
               "Get it");
    }
    AdBadge(pen, r);
}

// The still: the promotion on the whole design screen, with its close X. Side by side on
// a landscape screen, stacked and centred on a portrait one.
void StillCreative(const Pen& pen) {
    const PixelRect screen = DesignScreen::Rect();
    const Vec2 c = screen.center();
    pen.Gradient(screen, kSkyTop, kSkyBottom);
    if (DesignScreen::Portrait()) {
        ParkingSign(pen, PixelRect::FromPositionSize({c.x - 200.0f, c.y - 620.0f}, {400, 400}));
        pen.Text("Spot On Pro", 120.0f, {c.x, c.y - 60.0f}, kWhite, Align::Center);
        pen.Text("Every car unlocked.", 52.0f, {c.x, c.y + 70.0f}, kPale, Align::Center);
        pen.Text("Every level open.", 52.0f, {c.x, c.y + 140.0f}, kPale, Align::Center);
        Button(pen, PixelRect::FromPositionSize({c.x - 180.0f, c.y + 260.0f}, {360, 110}),
               "Get it");
    } else {
        // The 1920-wide arrangement, centred on wider screens.
        const Vec2 o(c.x - 960.0f, c.y - 540.0f);
        ParkingSign(pen, PixelRect::FromPositionSize(o + Vec2(260, 340), {400, 400}));
        pen.Text("Spot On Pro", 120.0f, o + Vec2(760, 360), kWhite, Align::Left);
        pen.Text("Every car unlocked. Every level open.", 52.0f, o + Vec2(764, 510), kPale,
                 Align::Left);
        Button(pen, PixelRect::FromPositionSize(o + Vec2(764, 620), {360, 110}), "Get it");
    }
    const PixelRect x = AdLayout::CloseControl();
    pen.Fill(x, IM_COL32(0, 0, 0, 160), x.height() * 0.5f);
    const float inset = x.width() * 0.3f;
    pen.Line(x.min + Vec2(inset), x.max - Vec2(inset), kWhite, 6.0f);
    pen.Line({x.min.x + inset, x.max.y - inset}, {x.max.x - inset, x.min.y + inset}, kWhite, 6.0f);
    AdBadge(pen, screen);
}

// The video: a car driving into a bay, with the progress bar, the time left and skip.
void VideoCreative(const Pen& pen, const FullScreenAds& ads, const FullScreenShow& show) {
    const PixelRect screen = DesignScreen::Rect();
    const float width = screen.width();
    const float mid = screen.center().y;
    pen.Gradient(screen, kSkyTop, kSkyBottom);
    const PixelRect road = PixelRect::FromPositionSize({0, mid + 60.0f}, {width, 260});
    pen.Fill(road, kAsphalt);
    for (int bay = 0; 180.0f + float(bay) * 260.0f < width; ++bay) {
        const float x = 180.0f + float(bay) * 260.0f;
        pen.Fill(PixelRect::FromPositionSize({x, road.min.y + 10.0f}, {10, 120}), kWhite);
    }
    const float p = float(ads.progress());
    const float carX = -260.0f + p * (width * 0.5f + 260.0f);
    pen.Fill(PixelRect::FromPositionSize({carX, road.min.y + 140.0f}, {240, 90}), kCarRed, 20.0f);
    pen.Fill(PixelRect::FromPositionSize({carX + 60, road.min.y + 100.0f}, {120, 50}), kCarRed,
             14.0f);
    pen.Text("Spot On Pro", 110.0f, {width * 0.5f, mid - 320.0f}, kWhite, Align::Center);
    if (DesignScreen::Portrait()) {
        pen.Text("Every car unlocked.", 48.0f, {width * 0.5f, mid - 210.0f}, kPale, Align::Center);
        pen.Text("Park anywhere.", 48.0f, {width * 0.5f, mid - 145.0f}, kPale, Align::Center);
    } else {
        pen.Text("Every car unlocked. Park anywhere.", 48.0f, {width * 0.5f, mid - 210.0f}, kPale,
                 Align::Center);
    }

    const PixelRect bar = AdLayout::ProgressBar();
    pen.Fill(bar, IM_COL32(255, 255, 255, 60));
    pen.Fill(PixelRect::FromPositionSize(bar.min, {bar.width() * p, bar.height()}), kYellow);
    const int left = int(std::ceil(std::max(0.0, show.durationSeconds - ads.elapsedSeconds())));
    const std::string countdown =
        show.rewarded ? "Reward in " + std::to_string(left) + " s" : std::to_string(left) + " s";
    pen.Text(countdown, 40.0f, {40, bar.min.y - 90.0f}, kWhite, Align::Left);
    if (ads.skipOffered()) {
        const PixelRect skip = AdLayout::SkipControl();
        pen.Fill(skip, IM_COL32(0, 0, 0, 170), 12.0f);
        pen.Outline(skip, kWhite, 12.0f, 3.0f);
        pen.Text(show.rewarded ? "Skip (no reward) >" : "Skip >", show.rewarded ? 26.0f : 40.0f,
                 skip.center(), kWhite, Align::Center);
    }
    AdBadge(pen, screen);
}

}  // namespace

void AdsPainter::Draw(const Engine& engine, const WindowFit& fit, ImDrawList& list) const {
    if (!fit.hasArea())
        return;
    const ImFont* font = font_ ? font_ : (ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr);
    const Pen pen(fit, list, font);
    if (const auto* display = engine.Find<DisplayAds>()) {
        for (const BannerView* banner : display->Banners())
            if (banner->visible())
                BannerCreative(pen, banner->designRect());
    }
    const auto* ads = engine.Find<FullScreenAds>();
    const FullScreenShow* show = ads ? ads->current() : nullptr;
    if (!show)
        return;
    const Vec2 window = fit.windowSize();
    list.AddRectFilled(ImVec2(0, 0), ImVec2(window.x, window.y), kShade);
    if (show->durationSeconds > 0.0)
        VideoCreative(pen, *ads, *show);
    else
        StillCreative(pen);
    if (show->testMode)
        pen.Text("Test ad", 36.0f, {DesignScreen::Size().x * 0.5f, 40}, kYellow, Align::Center);
}

}  // namespace engine
