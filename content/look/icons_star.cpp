#include "content/look/icons_star.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/look/icons_ui.h"
#include "engine/render/sprite_library.h"

namespace content::look {
namespace {

using engine::Color;

constexpr float kPi = 3.14159265f;
// The star, in units of half the picture from its centre (y down): five points on a circle
// of kOuter, the notches between them on kInner; its middle a little below the centre so
// the star looks centred (its points reach higher than its feet).
constexpr float kOuter = 0.96f, kInner = 0.42f, kMiddleY = 0.07f;
constexpr float kRim = 0.12f;  // width of the rim, same units

struct P {
    float x, y;
};

// The star's ten corners, clockwise from the top point.
struct Star {
    P corner[10];
    Star() {
        for (int i = 0; i < 10; ++i) {
            const float r = i % 2 == 0 ? kOuter : kInner;
            const float a = -kPi / 2 + float(i) * kPi / 5;
            corner[i] = {r * std::cos(a), kMiddleY + r * std::sin(a)};
        }
    }
    // Even-odd test against the ten edges.
    bool Inside(P p) const {
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++) {
            const P a = corner[i], b = corner[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    }
    // Distance to the nearest edge.
    float EdgeDistance(P p) const {
        float best = 1e9f;
        for (int i = 0, j = 9; i < 10; j = i++) {
            const P a = corner[j], b = corner[i];
            const float bx = b.x - a.x, by = b.y - a.y;
            const float t =
                std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
            best = std::min(best, std::hypot(p.x - a.x - bx * t, p.y - a.y - by * t));
        }
        return best;
    }
};

Color EarnedAt(const Star& star, P p) {
    if (!star.Inside(p))
        return {0, 0, 0, 0};
    const Color rim{0.62f, 0.36f, 0.02f, 1}, gold{1.00f, 0.78f, 0.12f, 1},
        shine{1.00f, 0.90f, 0.48f, 1};
    if (star.EdgeDistance(p) <= kRim)
        return rim;
    return p.x + (p.y - kMiddleY) < -0.45f ? shine : gold;
}

Color MissedAt(const Star& star, P p) {
    if (!star.Inside(p))
        return {0, 0, 0, 0};
    if (star.EdgeDistance(p) <= kRim)
        return {0.86f, 0.88f, 0.92f, 0.95f};
    return {0.04f, 0.05f, 0.08f, 0.45f};
}

}  // namespace

engine::TextureRef StarPicture(bool earned) {
    static const Star star;
    return PaintIconPicture(earned ? kStarEarnedSprite : kStarMissedSprite, [&](float x, float y) {
        return earned ? EarnedAt(star, {x, y}) : MissedAt(star, {x, y});
    });
}

void RegisterStarIcons(engine::Engine& engine) {
    engine::SpriteLibrary& library = engine::SpriteLibrary::Of(engine);
    for (const bool earned : {true, false}) {
        const char* name = earned ? kStarEarnedSprite : kStarMissedSprite;
        if (!library.Find(name))
            library.Register(name, StarPicture(earned));
    }
}

}  // namespace content::look
