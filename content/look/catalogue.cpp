#include "content/look/catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "content/look/wheel_look.h"
#include "engine/core/engine.h"

namespace content::look {
namespace {

using engine::Color;
using engine::Texture;
using engine::TextureRef;

constexpr int kSize = 128;  // px, body and decal textures
constexpr int kRimSize = 64;

// A small deterministic hash for texture noise.
float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

template <class F>
TextureRef Paint(const std::string& name, int size, F pixel) {
    auto t = std::make_shared<Texture>(name, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y, pixel(float(x) / size, float(y) / size, x, y));
    return t;
}

Color Mix(Color a, Color b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1.0f};
}

}  // namespace

const std::vector<PaintItem>& Paints() {
    static const std::vector<PaintItem> paints = {
        {"Signal red", {0.85f, 0.12f, 0.10f, 1}}, {"Ocean blue", {0.12f, 0.32f, 0.75f, 1}},
        {"Midnight", {0.07f, 0.07f, 0.09f, 1}},   {"Pearl white", {0.94f, 0.94f, 0.92f, 1}},
        {"Silver", {0.68f, 0.70f, 0.73f, 1}},     {"Taxi yellow", {0.98f, 0.80f, 0.08f, 1}},
        {"Tangerine", {0.98f, 0.48f, 0.10f, 1}},  {"Racing green", {0.08f, 0.38f, 0.20f, 1}},
        {"Violet", {0.45f, 0.20f, 0.65f, 1}},     {"Teal", {0.05f, 0.55f, 0.55f, 1}},
        {"Bubblegum", {0.96f, 0.45f, 0.70f, 1}},  {"Mocha", {0.40f, 0.27f, 0.18f, 1}},
    };
    return paints;
}

const std::vector<TextureItem>& Decals() {
    // Made once for the process and never changed after: every engine shows the same art.
    static const std::vector<TextureItem> decals = [] {
        std::vector<TextureItem> d;
        d.push_back({"No decal", nullptr});
        const Color white = Color::White(), black{0.05f, 0.05f, 0.06f, 1};
        const Color red{0.85f, 0.10f, 0.08f, 1}, yellow{1.0f, 0.80f, 0.10f, 1};
        d.push_back(
            {"Racing stripes", Paint("Racing stripes", kSize, [&](float u, float, int, int) {
                 const float c = std::fabs(u - 0.5f);
                 return (c > 0.06f && c < 0.16f) ? white : Color{0.10f, 0.25f, 0.65f, 1};
             })});
        // Flames lick up both sides from the sills (u runs across the car from its centre
        // line at 0.5 out to the sills at 0 and 1, v along it).
        d.push_back({"Flames", Paint("Flames", kSize, [&](float u, float v, int, int) {
                         const float up = 1.0f - std::fabs(u - 0.5f) * 2.0f;  // 0 at the sills
                         const float wave =
                             0.55f + 0.18f * std::sin(v * 22.0f) + 0.08f * std::sin(v * 51.0f);
                         if (up > wave)
                             return black;
                         return Mix(yellow, red, std::clamp(up / wave, 0.0f, 1.0f));
                     })});
        d.push_back({"Checkers", Paint("Checkers", kSize, [&](float, float, int x, int y) {
                         return ((x / 16 + y / 16) % 2) ? white : black;
                     })});
        d.push_back({"Camouflage", Paint("Camouflage", kSize, [](float u, float v, int, int) {
                         const float n = std::sin(u * 13.0f + std::sin(v * 7.0f) * 2.0f) +
                                         std::sin(v * 11.0f + std::cos(u * 5.0f) * 2.5f);
                         if (n > 0.8f)
                             return Color{0.20f, 0.24f, 0.14f, 1};
                         if (n > -0.3f)
                             return Color{0.38f, 0.42f, 0.25f, 1};
                         return Color{0.55f, 0.50f, 0.35f, 1};
                     })});
        d.push_back({"Number 7", Paint("Number 7", kSize, [&](float u, float v, int, int) {
                         const float du = u - 0.5f, dv = v - 0.5f;
                         const bool disc = du * du + dv * dv < 0.11f;
                         // A blocky seven inside the roundel.
                         const bool bar = v > 0.30f && v < 0.40f && u > 0.33f && u < 0.67f;
                         const bool stem = v >= 0.40f && v < 0.72f &&
                                           std::fabs(u - (0.62f - (v - 0.40f) * 0.5f)) < 0.05f;
                         if (disc)
                             return (bar || stem) ? black : white;
                         return red;
                     })});
        d.push_back({"Zebra", Paint("Zebra", kSize, [&](float u, float v, int, int) {
                         return std::sin((u * 3.0f + v) * 18.0f + std::sin(v * 9.0f) * 1.5f) > 0.1f
                                    ? white
                                    : black;
                     })});
        d.push_back({"Polka dots", Paint("Polka dots", kSize, [&](float, float, int x, int y) {
                         const int cx = (x % 32) - 16, cy = (y % 32) - 16;
                         return cx * cx + cy * cy < 64 ? white : Color{0.75f, 0.10f, 0.40f, 1};
                     })});
        return d;
    }();
    return decals;
}

const std::vector<TextureItem>& Rims() {
    // Made once for the process and never changed after: every engine shows the same art.
    static const std::vector<TextureItem> rims = [] {
        // Each picture is drawn from the design its rim mesh is made from.
        std::vector<TextureItem> r;
        for (const RimDesign& d : RimDesigns())
            r.push_back({d.name, RimPicture(d, kRimSize)});
        return r;
    }();
    return rims;
}

namespace {
// One engine's body textures by vehicle index.
struct BodyTextures {
    std::map<int, TextureRef> byVehicle;
};
}  // namespace

TextureRef BodyTexture(engine::Engine& engine, int vehicleIndex) {
    auto& cache = engine.Service<BodyTextures>().byVehicle;
    auto it = cache.find(vehicleIndex);
    if (it != cache.end())
        return it->second;
    const TextureRef t = Paint("Body" + std::to_string(vehicleIndex), kSize,
                               [vehicleIndex](float u, float v, int x, int y) {
                                   // White with a faint grain, a crease along the shoulders and the
                                   // lowest band of the sides a shade darker, so the paint tints
                                   // it. The body's u runs across the car from its centre line
                                   // (0.5), v along it.
                                   (void)v;
                                   const float grain = 0.97f + 0.03f * Hash(x, y, vehicleIndex);
                                   float shade = grain;
                                   const float across = std::fabs(u - 0.5f);
                                   if (std::fabs(across - 0.235f) < 0.005f)
                                       shade *= 0.82f;
                                   if (across > 0.40f)
                                       shade *= 0.72f;
                                   return Color{shade, shade, shade, 1};
                               });
    cache.emplace(vehicleIndex, t);
    return t;
}

}  // namespace content::look
