#include "content/look/icons.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace content::look {
namespace {

constexpr int kIconSize = 64;  // px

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

}  // namespace content::look
