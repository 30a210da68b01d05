#include "content/look/icons_ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/render/sprite_library.h"

namespace content::look {
namespace {

using engine::Color;

constexpr int kPx = 96;  // width and height of every icon
constexpr int kSub = 4;  // samples per axis, per pixel
constexpr float kPi = 3.14159265f;

// Points are in units of half the picture from its centre: x right, y down, -1..1.
struct P {
    float x, y;
};

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}
// Inside a rounded box centred at (cx, cy) with half extents (hx, hy) and corner radius r.
bool InBox(P p, float cx, float cy, float hx, float hy, float r = 0.0f) {
    const float qx = std::fabs(p.x - cx) - (hx - r), qy = std::fabs(p.y - cy) - (hy - r);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) <= r;
}
bool InDisc(P p, float cx, float cy, float r) {
    return Length(p.x - cx, p.y - cy) <= r;
}
bool InRing(P p, float cx, float cy, float r0, float r1) {
    const float d = Length(p.x - cx, p.y - cy);
    return d >= r0 && d <= r1;
}
// Within `half` of the segment a-b (a capsule).
bool OnSegment(P p, P a, P b, float half) {
    const float bx = b.x - a.x, by = b.y - a.y;
    const float t =
        std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(p.x - a.x - bx * t, p.y - a.y - by * t) <= half;
}
// Inside the triangle a, b, c (either winding).
bool InTriangle(P p, P a, P b, P c) {
    auto side = [](P p, P a, P b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const float d0 = side(p, a, b), d1 = side(p, b, c), d2 = side(p, c, a);
    const bool neg = d0 < 0 || d1 < 0 || d2<0, pos = d0> 0 || d1 > 0 || d2 > 0;
    return !(neg && pos);
}
P Mirrored(P p) {
    return {-p.x, p.y};
}

bool Pause(P p) {
    return InBox(p, -0.3f, 0, 0.15f, 0.6f, 0.06f) || InBox(p, 0.3f, 0, 0.15f, 0.6f, 0.06f);
}
bool NextTrack(P p) {
    return InTriangle(p, {-0.8f, -0.5f}, {-0.1f, 0}, {-0.8f, 0.5f}) ||
           InTriangle(p, {-0.15f, -0.5f}, {0.55f, 0}, {-0.15f, 0.5f}) ||
           InBox(p, 0.68f, 0, 0.09f, 0.5f, 0.03f);
}
bool Music(P p) {
    const bool heads = InDisc(p, -0.42f, 0.48f, 0.24f) || InDisc(p, 0.42f, 0.34f, 0.24f);
    const bool stems =
        InBox(p, -0.24f, -0.05f, 0.07f, 0.55f) || InBox(p, 0.6f, -0.19f, 0.07f, 0.55f);
    const bool beam = OnSegment(p, {-0.24f, -0.56f}, {0.6f, -0.7f}, 0.12f);
    return heads || stems || beam;
}
bool Speaker(P p) {
    const bool box = InBox(p, -0.58f, 0, 0.2f, 0.24f, 0.04f);
    const bool cone =
        p.x >= -0.42f && p.x <= 0.02f && std::fabs(p.y) <= 0.24f + (p.x + 0.42f) / 0.44f * 0.36f;
    const float angle = std::atan2(p.y, p.x - 0.02f);
    const bool waves = std::fabs(angle) < 0.8f &&
                       (InRing(p, 0.02f, 0, 0.3f, 0.42f) || InRing(p, 0.02f, 0, 0.58f, 0.7f));
    return box || cone || waves;
}
// `shape` with a slash from top-left to bottom-right, cut clear around it.
bool StruckThrough(P p, const std::function<bool(P)>& shape) {
    const P a{-0.82f, -0.82f}, b{0.82f, 0.82f};
    if (OnSegment(p, a, b, 0.08f))
        return true;
    if (OnSegment(p, a, b, 0.18f))
        return false;
    return shape(p);
}
bool Back(P p) {
    return OnSegment(p, {-0.6f, 0}, {0.68f, 0}, 0.11f) ||
           OnSegment(p, {-0.62f, 0}, {-0.12f, -0.5f}, 0.11f) ||
           OnSegment(p, {-0.62f, 0}, {-0.12f, 0.5f}, 0.11f);
}
bool ChevronLeft(P p) {
    return OnSegment(p, {-0.3f, 0}, {0.25f, -0.6f}, 0.13f) ||
           OnSegment(p, {-0.3f, 0}, {0.25f, 0.6f}, 0.13f);
}
bool Settings(P p) {
    const float r = Length(p.x, p.y);
    if (r < 0.24f)
        return false;  // the hole
    if (r <= 0.6f)
        return true;
    // Eight teeth, each a little narrower at its tip.
    const float a = std::atan2(p.y, p.x);
    const float step = kPi / 4.0f;
    const float local = std::fabs(a - std::round(a / step) * step);
    return r <= 0.86f && local * r <= 0.2f - (r - 0.6f) * 0.25f;
}
bool Camera(P p) {
    const bool body = InBox(p, 0, 0.1f, 0.82f, 0.5f, 0.14f);
    const bool top = InBox(p, -0.2f, -0.45f, 0.28f, 0.12f, 0.05f);
    if (InRing(p, 0, 0.12f, 0.2f, 0.34f))
        return false;  // the lens's rim, cut out
    const bool flash = InDisc(p, 0.55f, -0.18f, 0.08f);
    return (body || top) && !flash;
}
bool PlayShape(P p) {
    return InTriangle(p, {-0.45f, -0.65f}, {0.7f, 0}, {-0.45f, 0.65f});
}
bool Retry(P p) {
    const float a = std::atan2(p.y, p.x);
    // Most of a ring, open at the top right, with an arrowhead at its upper end.
    const bool ring = InRing(p, 0, 0.05f, 0.45f, 0.64f) && !(a < -0.35f && a > -1.6f);
    const bool head = InTriangle(p, {0.1f, -0.85f}, {0.1f, -0.25f}, {0.55f, -0.55f});
    return ring || head;
}
bool Home(P p) {
    const bool roof = InTriangle(p, {-0.85f, -0.05f}, {0, -0.8f}, {0.85f, -0.05f});
    const bool walls = InBox(p, 0, 0.35f, 0.6f, 0.45f, 0.04f);
    const bool door = InBox(p, 0, 0.5f, 0.16f, 0.3f, 0.03f);
    return (roof || walls) && !door;
}

bool Edit(P p) {
    // A pencil from the top right down to the bottom left, over a corner of grid lines.
    const P tip{-0.62f, 0.62f}, end{0.62f, -0.62f};
    const bool shaft = OnSegment(p, {-0.36f, 0.36f}, end, 0.17f);
    const bool point = InTriangle(p, tip, {-0.48f, 0.16f}, {-0.16f, 0.48f});
    const bool band = OnSegment(p, {0.40f, -0.40f}, {0.46f, -0.46f}, 0.2f);
    const bool cut = OnSegment(p, {-0.36f, 0.36f}, end, 0.26f) && !shaft;
    const bool grid = (std::fabs(p.x + 0.1f) < 0.045f || std::fabs(p.y - 0.1f) < 0.045f ||
                       std::fabs(p.x - 0.5f) < 0.045f || std::fabs(p.y + 0.5f) < 0.045f) &&
                      std::fabs(p.x) < 0.85f && std::fabs(p.y) < 0.85f;
    return shaft || point || band || (grid && !cut && !point);
}
bool Rotate(P p) {
    // Most of a ring, open at the top left, the arrowhead at its upper end pointing right.
    const float a = std::atan2(p.y, p.x);
    const bool ring = InRing(p, 0, 0.08f, 0.44f, 0.63f) && !(a < -1.55f && a > -2.8f);
    const bool head = InTriangle(p, {-0.1f, -0.86f}, {-0.1f, -0.26f}, {0.38f, -0.56f});
    return ring || head;
}
bool Trash(P p) {
    const bool lid = InBox(p, 0, -0.58f, 0.62f, 0.07f, 0.03f);
    const bool handle =
        InBox(p, 0, -0.7f, 0.18f, 0.08f, 0.03f) && !InBox(p, 0, -0.66f, 0.09f, 0.05f);
    // The bin narrows a little towards its foot; three slots down its front.
    const float half = 0.46f - (p.y + 0.42f) * 0.08f;
    const bool bin = p.y > -0.44f && p.y < 0.8f && std::fabs(p.x) < half;
    const bool slot = p.y > -0.24f && p.y < 0.6f &&
                      (std::fabs(p.x) < 0.05f || std::fabs(std::fabs(p.x) - 0.22f) < 0.05f);
    return lid || handle || (bin && !slot);
}
bool Tick(P p) {
    return OnSegment(p, {-0.62f, 0.02f}, {-0.18f, 0.48f}, 0.13f) ||
           OnSegment(p, {-0.18f, 0.48f}, {0.66f, -0.46f}, 0.13f);
}
bool Plus(P p) {
    return InBox(p, 0, 0, 0.12f, 0.66f, 0.05f) || InBox(p, 0, 0, 0.66f, 0.12f, 0.05f);
}
bool Save(P p) {
    // A disk with its corner cut, the shutter at the top and the label below.
    const bool body = InBox(p, 0, 0, 0.72f, 0.72f, 0.08f) && p.x - p.y < 1.2f;
    const bool shutter = InBox(p, 0.02f, -0.5f, 0.36f, 0.2f, 0.02f);
    const bool slot = InBox(p, 0.2f, -0.5f, 0.08f, 0.12f, 0.02f);
    const bool label = InBox(p, 0, 0.34f, 0.5f, 0.28f, 0.04f);
    return (body && !shutter && !label) || slot;
}

// The coin's colour at a point (clear outside it).
Color CoinAt(P p) {
    const Color gold{1.00f, 0.76f, 0.10f, 1}, rim{0.80f, 0.52f, 0.04f, 1},
        shine{1.00f, 0.90f, 0.50f, 1};
    const float r = Length(p.x, p.y);
    if (r > 0.92f)
        return {0, 0, 0, 0};
    if (r > 0.78f)
        return rim;
    if (r > 0.62f && r < 0.68f)
        return rim;  // the raised edge
    // A bar across the middle, embossed.
    if (std::fabs(p.y) < 0.3f && std::fabs(p.x) < 0.12f)
        return rim;
    return (p.x + p.y < -0.7f) ? shine : gold;
}

std::function<Color(P)> Painter(UiIcon icon) {
    auto white = [](std::function<bool(P)> inside) {
        return [inside](P p) { return inside(p) ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0}; };
    };
    switch (icon) {
        case UiIcon::Pause:
            return white(Pause);
        case UiIcon::NextTrack:
            return white(NextTrack);
        case UiIcon::PrevTrack:
            return white([](P p) { return NextTrack(Mirrored(p)); });
        case UiIcon::Music:
            return white(Music);
        case UiIcon::MusicOff:
            return white([](P p) { return StruckThrough(p, Music); });
        case UiIcon::Sound:
            return white(Speaker);
        case UiIcon::SoundOff:
            return white([](P p) { return StruckThrough(p, Speaker); });
        case UiIcon::Back:
            return white(Back);
        case UiIcon::ChevronLeft:
            return white(ChevronLeft);
        case UiIcon::ChevronRight:
            return white([](P p) { return ChevronLeft(Mirrored(p)); });
        case UiIcon::Settings:
            return white(Settings);
        case UiIcon::Camera:
            return white(Camera);
        case UiIcon::Coin:
            return CoinAt;
        case UiIcon::Play:
            return white(PlayShape);
        case UiIcon::Retry:
            return white(Retry);
        case UiIcon::Home:
            return white(Home);
        case UiIcon::Edit:
            return white(Edit);
        case UiIcon::Rotate:
            return white(Rotate);
        case UiIcon::Trash:
            return white(Trash);
        case UiIcon::Tick:
            return white(Tick);
        case UiIcon::Plus:
            return white(Plus);
        case UiIcon::Save:
            return white(Save);
    }
    return white([](P) { return false; });
}

const char* IconName(UiIcon icon) {
    static constexpr const char* kNames[kUiIconCount] = {
        "Pause",    "NextTrack", "PrevTrack",   "Music",        "MusicOff", "Sound",
        "SoundOff", "Back",      "ChevronLeft", "ChevronRight", "Settings", "Camera",
        "Coin",     "Play",      "Retry",       "Home",         "Edit",     "Rotate",
        "Trash",    "Tick",      "Plus",        "Save"};
    return kNames[int(icon)];
}

}  // namespace

std::string UiIconSprite(UiIcon icon) {
    return std::string("Icon") + IconName(icon);
}

engine::TextureRef PaintIconPicture(std::string name,
                                    const std::function<Color(float x, float y)>& at) {
    auto t = std::make_shared<engine::Texture>(std::move(name), kPx, kPx);
    for (int py = 0; py < kPx; ++py) {
        for (int px = 0; px < kPx; ++px) {
            // Average with alpha weighting, so edges fade rather than darken.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const float x = (float(px) + (float(sx) + 0.5f) / kSub) / kPx * 2.0f - 1.0f;
                    const float y = (float(py) + (float(sy) + 0.5f) / kSub) / kPx * 2.0f - 1.0f;
                    const Color c = at(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            t->SetPixel(
                px, py,
                a > 0.0f ? Color{r / a, g / a, b / a, a / (kSub * kSub)} : Color{1, 1, 1, 0});
        }
    }
    return t;
}

engine::TextureRef UiIconPicture(UiIcon icon) {
    const std::function<Color(P)> at = Painter(icon);
    return PaintIconPicture(UiIconSprite(icon), [&](float x, float y) { return at({x, y}); });
}

namespace {

// Painting the icons is a good part of the driving scene's first build, and the pictures
// are the same for every engine of the process (a tool's or a benchmark's runs make one
// engine after another): they are painted once, and each engine registers copies.
const engine::Texture& PaintedOnce(UiIcon icon) {
    static std::mutex mutex;
    static std::array<engine::TextureRef, kUiIconCount> painted;
    const std::lock_guard<std::mutex> lock(mutex);
    engine::TextureRef& picture = painted[std::size_t(icon)];
    if (!picture)
        picture = UiIconPicture(icon);
    return *picture;
}

}  // namespace

void PaintUiIcons() {
    for (int i = 0; i < kUiIconCount; ++i)
        PaintedOnce(UiIcon(i));
}

void RegisterUiIcons(engine::Engine& engine) {
    engine::SpriteLibrary& library = engine::SpriteLibrary::Of(engine);
    for (int i = 0; i < kUiIconCount; ++i) {
        const UiIcon icon = UiIcon(i);
        if (!library.Find(UiIconSprite(icon)))
            library.Register(UiIconSprite(icon),
                             std::make_shared<engine::Texture>(PaintedOnce(icon)));
    }
}

}  // namespace content::look
