#include "content/look/control_pictures.h"

#include <cmath>
#include <memory>

namespace content::look {
namespace {

using engine::Color;

constexpr int kWheelPx = 256;  // width and height of the picture
constexpr int kSamples = 4;    // per axis, per pixel: smooth edges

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

}  // namespace

engine::TextureRef SteeringWheelPicture() {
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

}  // namespace content::look
