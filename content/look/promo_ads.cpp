/*
 * Paints one fictional promotion in three shapes: a banner, a still screen and a video frame.
 * Nothing is kept between calls, so a picture depends on the pen, its rectangle or screen and, for
 * the video, the progress passed in. The shapes share a palette and two helpers, the sign and the
 * button. Each picture draws from back to front, the gradient first, so moving a call earlier can
 * hide what it draws.
 */
#include "content/look/promo_ads.h"

#include <algorithm>
#include <string>


namespace content::look {
namespace {

using engine::AdColor;
using engine::AdPen;
using engine::AdRgba;
using engine::PixelRect;
using engine::Vec2;
using Align = AdPen::Align;

// The "Spot On Pro" palette.
constexpr AdColor kSkyTop = AdRgba(12, 56, 115);
constexpr AdColor kSkyBottom = AdRgba(6, 140, 153);
constexpr AdColor kSignBlue = AdRgba(26, 90, 217);
constexpr AdColor kWhite = AdRgba(255, 255, 255);
constexpr AdColor kPale = AdRgba(220, 236, 245);
constexpr AdColor kYellow = AdRgba(255, 204, 26);
constexpr AdColor kInk = AdRgba(20, 24, 32);
constexpr AdColor kAsphalt = AdRgba(52, 56, 64);
constexpr AdColor kCarRed = AdRgba(222, 52, 44);

// A blue parking sign with a white "P" filling `r`.
void ParkingSign(const AdPen& pen, const PixelRect& r) {
    // Corner, border and letter scale with the height, so the sign looks alike at 80 px and at 400
    // px. The border stops thinning at 2 px, which takes over below a height of 40 px (40 × 0.05 =
    // 2).
    const float rounding = r.height() * 0.18f;
    pen.Fill(r, kSignBlue, rounding);
    pen.Outline(r, kWhite, rounding, std::max(2.0f, r.height() * 0.05f));
    pen.Text("P", r.height() * 0.78f, r.center(), kWhite, Align::Center);
}

// A radius of half the height rounds the ends into half circles. The label's size follows the
// height alone and is not fitted to the width, so a longer label needs a wider `r`.
void Button(const AdPen& pen, const PixelRect& r, const std::string& label) {
    pen.Fill(r, kYellow, r.height() * 0.5f);
    pen.Text(label, r.height() * 0.55f, r.center(), kInk, Align::Center);
}

}  // namespace

// A strip when wide, a card otherwise.
void PromoAdArtwork::Banner(const AdPen& pen, const PixelRect& r) const {
    pen.Gradient(r, kSkyTop, kSkyBottom);
    const float h = r.height();
    if (r.width() > 3.0f * h) {
        // With h = 100 the sign is 84 px square, with 8 px above and below it. The strip must be
        // taller than 16 px for the sign to have any size.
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
}

// Side by side on a landscape screen, stacked and centred on a portrait one.
void PromoAdArtwork::Still(const AdPen& pen) const {
    const PixelRect screen = pen.screen();
    const Vec2 c = screen.center();
    pen.Gradient(screen, kSkyTop, kSkyBottom);
    if (pen.portrait()) {
        ParkingSign(pen, PixelRect::FromPositionSize({c.x - 200.0f, c.y - 620.0f}, {400, 400}));
        pen.Text("Spot On Pro", 120.0f, {c.x, c.y - 60.0f}, kWhite, Align::Center);
        pen.Text("Every car unlocked.", 52.0f, {c.x, c.y + 70.0f}, kPale, Align::Center);
        pen.Text("Every level open.", 52.0f, {c.x, c.y + 140.0f}, kPale, Align::Center);
        Button(pen, PixelRect::FromPositionSize({c.x - 180.0f, c.y + 260.0f}, {360, 110}),
               "Get it");
    } else {
        // The 1920-wide arrangement, centred on wider screens.
        const Vec2 o(c.x - 960.0f, c.y - 540.0f);
        // `o` is the corner of a 1920 × 1080 frame centred on the screen: (0, 0) at that size,
        // (240, 0) at 2400 × 1080.
        ParkingSign(pen, PixelRect::FromPositionSize(o + Vec2(260, 340), {400, 400}));
        pen.Text("Spot On Pro", 120.0f, o + Vec2(760, 360), kWhite, Align::Left);
        pen.Text("Every car unlocked. Every level open.", 52.0f, o + Vec2(764, 510), kPale,
                 Align::Left);
        Button(pen, PixelRect::FromPositionSize(o + Vec2(764, 620), {360, 110}), "Get it");
    }
}

// A car driving into a bay as the video plays.
void PromoAdArtwork::Video(const AdPen& pen, float progress) const {
    const PixelRect screen = pen.screen();
    const float width = screen.width();
    const float mid = screen.center().y;
    pen.Gradient(screen, kSkyTop, kSkyBottom);
    const PixelRect road = PixelRect::FromPositionSize({0, mid + 60.0f}, {width, 260});
    pen.Fill(road, kAsphalt);
    for (int bay = 0; 180.0f + float(bay) * 260.0f < width; ++bay) {
        const float x = 180.0f + float(bay) * 260.0f;
        pen.Fill(PixelRect::FromPositionSize({x, road.min.y + 10.0f}, {10, 120}), kWhite);
    }
    // Progress 0 puts the 240 px long car 20 px beyond the left edge, out of sight; progress 1
    // puts its left end at mid screen. With a width of 1920 that runs from -260 to 960, and is 350
    // halfway.
    const float carX = -260.0f + progress * (width * 0.5f + 260.0f);
    pen.Fill(PixelRect::FromPositionSize({carX, road.min.y + 140.0f}, {240, 90}), kCarRed, 20.0f);
    // The cabin reaches 10 px down into the body, so the two rounded shapes read as one car.
    pen.Fill(PixelRect::FromPositionSize({carX + 60, road.min.y + 100.0f}, {120, 50}), kCarRed,
             14.0f);
    pen.Text("Spot On Pro", 110.0f, {width * 0.5f, mid - 320.0f}, kWhite, Align::Center);
    if (pen.portrait()) {
        pen.Text("Every car unlocked.", 48.0f, {width * 0.5f, mid - 210.0f}, kPale, Align::Center);
        pen.Text("Park anywhere.", 48.0f, {width * 0.5f, mid - 145.0f}, kPale, Align::Center);
    } else {
        pen.Text("Every car unlocked. Park anywhere.", 48.0f, {width * 0.5f, mid - 210.0f}, kPale,
                 Align::Center);
    }
}

}  // namespace content::look
