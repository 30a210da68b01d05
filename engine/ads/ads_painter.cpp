/*
 * Paints the current ads into an ImGui draw list. Draw looks up the artwork, the display ads and
 * the full-screen ads in the engine, and AdPen converts design px to window px for artwork and
 * controls alike. Later calls paint over earlier ones, so the order of calls is the layering:
 * banners first, then the shade, the full-screen creative, its controls and the badge. The ads are
 * only read here, and their controls take their rects from AdLayout.
 */
#include "engine/ads/ads_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/ad_artwork.h"
#include "engine/ads/ad_layout.h"
#include "engine/ads/banner_view.h"
#include "engine/ads/display_ads.h"
#include "engine/ads/full_screen_ads.h"
#include "engine/core/engine.h"
#include "engine/ui/window_fit.h"

namespace engine {

namespace {

ImVec2 At(const WindowFit& fit, Vec2 design) {
    const Vec2 w = fit.ToWindow(design);
    return {w.x, w.y};
}

}  // namespace

void AdPen::Fill(const PixelRect& r, AdColor color, float rounding) const {
    list_.AddRectFilled(At(fit_, r.min), At(fit_, r.max), color, rounding * fit_.scale());
}

void AdPen::Outline(const PixelRect& r, AdColor color, float rounding, float thickness) const {
    list_.AddRect(At(fit_, r.min), At(fit_, r.max), color, rounding * fit_.scale(), 0,
                  thickness * fit_.scale());
}

void AdPen::Gradient(const PixelRect& r, AdColor top, AdColor bottom) const {
    // ImGui takes the corner colours clockwise from the top left, so both top corners come first
    // and both bottom ones after.
    list_.AddRectFilledMultiColor(At(fit_, r.min), At(fit_, r.max), top, top, bottom, bottom);
}

void AdPen::Line(Vec2 a, Vec2 b, AdColor color, float thickness) const {
    list_.AddLine(At(fit_, a), At(fit_, b), color, thickness * fit_.scale());
}

void AdPen::Text(const std::string& text, float size, Vec2 anchor, AdColor color,
                 Align align) const {
    if (!font_ || text.empty())
        return;
    // The text is measured at its final window size, so the centring below works in window px,
    // after the anchor is converted. The huge width limit and zero wrap width keep it from being
    // cut or wrapped.
    const float px = size * fit_.scale();
    const ImVec2 extent = font_->CalcTextSizeA(px, 1e9f, 0.0f, text.c_str());
    ImVec2 p = At(fit_, anchor);
    if (align == Align::Center)
        p = ImVec2(p.x - extent.x * 0.5f, p.y - extent.y * 0.5f);
    list_.AddText(font_, px, p, color, text.c_str());
}

void AdPen::Shade(AdColor color) const {
    const Vec2 window = fit_.windowSize();
    list_.AddRectFilled(ImVec2(0, 0), ImVec2(window.x, window.y), color);
}

PixelRect AdPen::screen() const {
    return {Vec2(0.0f), fit_.designSize()};
}

bool AdPen::portrait() const {
    return fit_.windowSize().y > fit_.windowSize().x;
}

namespace {

using Align = AdPen::Align;

// The controls' colours.
constexpr AdColor kWhite = AdRgba(255, 255, 255);
constexpr AdColor kYellow = AdRgba(255, 204, 26);
constexpr AdColor kInk = AdRgba(20, 24, 32);
constexpr AdColor kShade = AdRgba(0, 0, 0, 235);
constexpr AdColor kBlank = AdRgba(150, 154, 160);

// What shows where the game gave no artwork: a plain panel.
class BlankArtwork : public AdArtwork {
  public:
    void Banner(const AdPen& pen, const PixelRect& creative) const override {
        pen.Fill(creative, kBlank);
    }
    void Still(const AdPen& pen) const override { pen.Fill(pen.screen(), kBlank); }
    void Video(const AdPen& pen, float) const override { pen.Fill(pen.screen(), kBlank); }
};

void AdBadge(const AdPen& pen, const PixelRect& creative) {
    const PixelRect badge = AdLayout::AdBadge(creative);
    pen.Fill(badge, kYellow, 4.0f);
    pen.Text("Ad", 20.0f, badge.center(), kInk, Align::Center);
}

// The still's close X.
void CloseControl(const AdPen& pen) {
    const PixelRect x = AdLayout::CloseControl(pen.screen().size());
    // Rounding by half the 88 px height makes a disc; the 30 % inset below keeps the strokes
    // within its middle 35 px.
    pen.Fill(x, AdRgba(0, 0, 0, 160), x.height() * 0.5f);
    const float inset = x.width() * 0.3f;
    pen.Line(x.min + Vec2(inset), x.max - Vec2(inset), kWhite, 6.0f);
    pen.Line({x.min.x + inset, x.max.y - inset}, {x.max.x - inset, x.min.y + inset}, kWhite, 6.0f);
}

// The video's progress bar, the seconds left and, once offered, the skip control.
void VideoControls(const AdPen& pen, const FullScreenAds& ads, const FullScreenShow& show) {
    const float p = float(ads.progress());
    const PixelRect bar = AdLayout::ProgressBar(pen.screen().size());
    pen.Fill(bar, AdRgba(255, 255, 255, 60));
    pen.Fill(PixelRect::FromPositionSize(bar.min, {bar.width() * p, bar.height()}), kYellow);
    // Rounded up so that the count reaches 0 only at the end: a 30 s video with 12.4 s played
    // shows 18. The max keeps an overrun from showing a negative number.
    const int left = int(std::ceil(std::max(0.0, show.durationSeconds - ads.elapsedSeconds())));
    const std::string countdown =
        show.rewarded ? "Reward in " + std::to_string(left) + " s" : std::to_string(left) + " s";
    pen.Text(countdown, 40.0f, {40, bar.min.y - 90.0f}, kWhite, Align::Left);
    if (ads.skipOffered()) {
        const PixelRect skip = AdLayout::SkipControl(pen.screen().size());
        pen.Fill(skip, AdRgba(0, 0, 0, 170), 12.0f);
        pen.Outline(skip, kWhite, 12.0f, 3.0f);
        // The longer rewarded wording gets 26 px type instead of 40 within the same 260 px
        // control.
        pen.Text(show.rewarded ? "Skip (no reward) >" : "Skip >", show.rewarded ? 26.0f : 40.0f,
                 skip.center(), kWhite, Align::Center);
    }
}

}  // namespace

void AdsPainter::Draw(const Engine& engine, const WindowFit& fit, ImDrawList& list) const {
    if (!fit.hasArea())
        return;
    // A font set on the painter wins, then ImGui's current one; GetFont needs a context, hence the
    // check. With neither, AdPen::Text draws nothing and the shapes still appear.
    const ImFont* font = font_ ? font_ : (ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr);
    const AdPen pen(fit, list, font);
    static const BlankArtwork kBlankArtwork;
    const AdArtwork* found = engine.Find<AdArtwork>();
    const AdArtwork& artwork = found ? *found : kBlankArtwork;
    if (const auto* display = engine.Find<DisplayAds>()) {
        // Straight from the ads' own list: a frame makes no list of its own.
        for (const DisplayAd* ad : display->ads())
            if (const BannerView* banner = ad->AsBanner(); banner && banner->visible()) {
                const PixelRect creative = banner->designRect(pen.screen().size());
                artwork.Banner(pen, creative);
                AdBadge(pen, creative);
            }
    }
    const auto* ads = engine.Find<FullScreenAds>();
    const FullScreenShow* show = ads ? ads->current() : nullptr;
    if (!show)
        return;
    // Darkens everything drawn so far, banners included, before the full-screen ad goes on top.
    pen.Shade(kShade);
    // The length decides the kind of ad: above 0 it is a video with progress and countdown,
    // otherwise a still with a close control.
    if (show->durationSeconds > 0.0) {
        artwork.Video(pen, float(ads->progress()));
        VideoControls(pen, *ads, *show);
    } else {
        artwork.Still(pen);
        CloseControl(pen);
    }
    // Comes after the artwork so that no creative can paint over the badge, as with the banners
    // above.
    AdBadge(pen, pen.screen());
    if (show->testMode)
        pen.Text("Test ad", 36.0f, {pen.screen().width() * 0.5f, 40}, kYellow, Align::Center);
}

}  // namespace engine
