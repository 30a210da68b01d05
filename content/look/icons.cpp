#include "content/look/icons.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace content::look {
namespace {

using engine::Color;

constexpr int kIconSize = 64;  // px, the padlock
constexpr int kWheelPx = 256;  // px, the steering wheel (width and height)
constexpr int kSamples = 4;    // wheel samples per axis, per pixel: smooth edges

// What covers one point of the wheel, in units of the wheel's radius from its centre
// (x right, y down). Transparent black where nothing does.
Color WheelAt(float x, float y) {
    // Light greys: the wheel sits over dark asphalt.
    const Color rim{0.74f, 0.77f, 0.83f, 1}, rimLight{0.90f, 0.92f, 0.96f, 1};
    const Color spoke{0.62f, 0.65f, 0.72f, 1}, hub{0.28f, 0.31f, 0.38f, 1};
    const Color mark{1.00f, 0.76f, 0.10f, 1};
    const float r = std::sqrt(x * x + y * y);
    if (r > 0.98f)
        return {0, 0, 0, 0};
    if (r > 0.76f) {
        // The top of the rim carries the mark; the rest is lit from above.
        if (y < 0.0f && std::fabs(x) < 0.09f)
            return mark;
        return (r > 0.87f && y < 0.0f) ? rimLight : rim;
    }
    if (r < 0.22f)
        return r > 0.18f ? spoke : hub;
    // Spokes to the left, the right and down.
    const bool across = std::fabs(y) < 0.09f + 0.05f * std::fabs(x);
    const bool down = y > 0.0f && std::fabs(x) < 0.11f;
    if (across || down)
        return spoke;
    return {0, 0, 0, 0};
}

// Signed distance (in texture fractions) from a rounded box centred at (cx, cy) with half
// extents (hx, hy) and corner radius r: negative inside.
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Coverage of a pixel whose centre is `d` (texture fractions) from a shape's edge.
float Coverage(float d) {
    return std::clamp(0.5f - d * float(kIconSize), 0.0f, 1.0f);
}

}  // namespace

engine::TextureRef Padlock() {
    // Made once for the process and never changed after: every engine shows the same art.
    static const engine::TextureRef picture = [] {
        auto t = std::make_shared<engine::Texture>(kPadlockSprite, kIconSize, kIconSize);
        // Fractions of the picture, y down.
        constexpr float kBodyTop = 0.44f;
        constexpr float kShackleY = 0.40f, kShackleR = 0.20f, kShackleHalf = 0.055f;
        for (int py = 0; py < kIconSize; ++py) {
            for (int px = 0; px < kIconSize; ++px) {
                const float x = (float(px) + 0.5f) / kIconSize, y = (float(py) + 0.5f) / kIconSize;
                const float body = RoundedBox(x, y, 0.5f, 0.70f, 0.38f, 0.26f, 0.07f);
                // The shackle: a half ring above its centre, straight legs below it down
                // into the body.
                const float dx = x - 0.5f, dy = y - kShackleY;
                const float fromLine = y < kShackleY ? std::sqrt(dx * dx + dy * dy) - kShackleR
                                                     : std::abs(dx) - kShackleR;
                const float shackle =
                    y < kBodyTop + 0.05f ? std::abs(fromLine) - kShackleHalf : 1.0f;
                // The keyhole: a round top and a slot below it.
                const float kx = x - 0.5f, ky = y - 0.64f;
                const float hole = std::min(std::sqrt(kx * kx + ky * ky) - 0.07f,
                                            RoundedBox(x, y, 0.5f, 0.74f, 0.03f, 0.09f, 0.01f));
                const float solid = std::max(Coverage(body), Coverage(shackle));
                const float a = std::min(solid, 1.0f - Coverage(hole) * Coverage(body));
                t->SetPixel(px, py, {1.0f, 1.0f, 1.0f, a});
            }
        }
        return t;
    }();
    return picture;
}

engine::TextureRef SteeringWheelPicture() {
    // Made once for the process and never changed after: every engine shows the same art.
    static const engine::TextureRef picture = [] {
        auto t = std::make_shared<engine::Texture>(kSteeringWheelSprite, kWheelPx, kWheelPx);
        const float half = kWheelPx * 0.5f;
        for (int py = 0; py < kWheelPx; ++py) {
            for (int px = 0; px < kWheelPx; ++px) {
                // Average the samples with alpha weighting so that edges fade, not darken.
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float x = (px + (sx + 0.5f) / kSamples - half) / half;
                        const float y = (py + (sy + 0.5f) / kSamples - half) / half;
                        const Color c = WheelAt(x, y);
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        a += c.a;
                    }
                }
                const Color out = a > 0.0f ? Color{r / a, g / a, b / a, a / (kSamples * kSamples)}
                                           : Color{0, 0, 0, 0};
                t->SetPixel(px, py, out);
            }
        }
        return t;
    }();
    return picture;
}

std::string BayArrowSprite(int direction) {
    return "BayArrow" + std::to_string(direction);
}

engine::TextureRef BayArrowPicture(int direction) {
    constexpr int kPx = 128, kSub = 3;
    const float angle = float(direction) * 6.2831853f / float(kBayArrowCount);
    const float c = std::cos(angle), s = std::sin(angle);
    auto t = std::make_shared<engine::Texture>(BayArrowSprite(direction), kPx, kPx);
    const Color yellow{1.00f, 0.80f, 0.12f, 1}, dark{0.07f, 0.08f, 0.11f, 1};
    // What covers a point, in units of half the picture from its centre, y down, in the
    // frame of an arrow pointing right: a dark disc with a yellow ring (the label sits
    // on it) and a yellow arrowhead outside the ring, outlined in dark.
    auto at = [&](float x, float y) -> Color {
        const float r = std::sqrt(x * x + y * y);
        // Arrowhead: tip (0.97, 0), base corners (0.66, +-0.36).
        const float side = std::abs(y) - (0.97f - x) * (0.36f / 0.31f);
        if (x > 0.60f && x < 0.97f && side < 0.0f)
            return (side > -0.07f || x < 0.66f) ? dark : yellow;
        if (r < 0.58f)
            return {dark.r, dark.g, dark.b, 0.82f};
        if (r < 0.66f)
            return yellow;
        if (r < 0.70f)
            return dark;
        return {0, 0, 0, 0};
    };
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const float x = ((float(px) + (float(sx) + 0.5f) / kSub) / kPx) * 2.0f - 1.0f;
                    const float y = ((float(py) + (float(sy) + 0.5f) / kSub) / kPx) * 2.0f - 1.0f;
                    // Into the arrow's frame: turn back by the direction.
                    const Color p = at(x * c + y * s, -x * s + y * c);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            }
            const Color out =
                a > 0.0f ? Color{r / a, g / a, b / a, a / (kSub * kSub)} : Color{0, 0, 0, 0};
            t->SetPixel(px, py, out);
        }
    }
    return t;
}

}  // namespace content::look
