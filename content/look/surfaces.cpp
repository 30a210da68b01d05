/*
 * Computes the surface textures texel by texel from hashed noise, keeps one of each per engine,
 * and builds meshes whose texture coordinates are laid in metres. Every random value comes from a
 * fixed seed, so a surface looks the same on each run. The noise wraps at a whole number of cells,
 * which is what lets a texture repeat without a seam; a new pattern has to keep to whole periods
 * too. A material asks for its texture when it is first set up, and the texture is made at that
 * point if nothing has asked for it before.
 */
#include "content/look/surfaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "content/look/materials.h"
#include "engine/core/engine.h"

namespace content::look {
namespace {

using engine::Color;

constexpr float kPi = 3.14159265358979f;

// Unsigned arithmetic wraps by definition, so large products and negative coordinates are fine.
// The shifts carry high bits down, as callers use the low ones.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// 0..1 at each point of an integer lattice that repeats every `period` points.
float Lattice(int x, int y, int period, uint32_t seed) {
    // The second remainder handles negative points, for which % gives a negative result: with
    // period 4, -1 becomes 3, and 4 becomes 0. `period` must be above 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return float(Hash(x, y, seed) & 0xffffff) / float(0xffffff);
}

// Smooth value noise 0..1 over a texture's 0..1 square, `period` lattice cells across:
// it repeats with the texture, so the surface has no seam.
float Value(float u, float v, int period, uint32_t seed) {
    const float x = u * float(period), y = v * float(period);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // Eases the fraction so that the slope is 0 at the lattice points and cells join without
    // visible creases: 0.25 becomes about 0.16, while 0, 0.5 and 1 stay put.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of value noise, each twice as fine and half as strong: 0..1.
float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling the period keeps it whole, so each octave still repeats with the texture: from
        // 4, four octaves use 4, 8, 16 and 32 cells. The seed moves on so that octaves do not
        // repeat one another's lattice.
        sum += Value(u, v, period << o, seed + uint32_t(o) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Four octaves weigh 0.9375 in all, and dividing by that brings the range back to 0..1. At
    // least one octave is needed, or this is 0 / 0.
    return sum / total;
}

Color Shade(const Color& c, float by) {
    return {std::clamp(c.r + by, 0.0f, 1.0f), std::clamp(c.g + by, 0.0f, 1.0f),
            std::clamp(c.b + by, 0.0f, 1.0f), 1.0f};
}

// `t` is not clamped here; callers pass a fixed share or clamp it first.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// A texture of `w` × `h` filled by `texel(px, py, u, v)` (u, v at the texel's middle).
template <class F>
engine::TextureRef Make(const char* name, int w, int h, F texel) {
    // `texel` runs only inside this call, so the makers' lambdas can hold their locals by
    // reference.
    auto t = std::make_shared<engine::Texture>(name, w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            t->SetPixel(
                px, py,
                texel(px, py, (float(px) + 0.5f) / float(w), (float(py) + 0.5f) / float(h)));
    return t;
}

engine::TextureRef MakeAsphalt(bool worn) {
    const Color base = worn ? Color{0.34f, 0.34f, 0.34f, 1} : Color{0.23f, 0.235f, 0.25f, 1};
    const uint32_t seed = worn ? 71u : 17u;
    return Make(worn ? "AsphaltWorn" : "Asphalt", 256, 256, [&](int px, int py, float u, float v) {
        float d = (Fbm(u, v, 4, 4, seed) - 0.5f) * (worn ? 0.12f : 0.08f);
        d += (Lattice(px, py, 256, seed + 7) - 0.5f) * 0.07f;  // the grain
        // A period of 256 gives each texel its own value, so chips fall on about 1 texel in 40 and
        // pits on about 1 in 67. The seed offsets keep grain, chips, patches and cracks
        // independent of each other.
        const float chip = Lattice(px, py, 256, seed + 9);
        if (chip > 0.975f)
            d += 0.14f;  // light stone chips
        else if (chip < 0.015f)
            d -= 0.08f;  // pits
        const float patch = Fbm(u, v, 2, 2, seed + 3);
        if (patch > 0.62f)
            d += worn ? 0.06f : -0.035f;  // worn or patched areas
        if (worn) {
            // Texels where the noise passes close to 0.5 follow its contour lines, which makes
            // thin winding cracks instead of blots.
            const float crack = std::abs(Fbm(u, v, 3, 3, seed + 5) - 0.5f);
            if (crack < 0.008f)
                d -= 0.14f;
        }
        return Shade(base, d);
    });
}

engine::TextureRef MakeConcrete() {
    const Color base{0.63f, 0.62f, 0.59f, 1};
    return Make("Concrete", 256, 256, [&](int px, int py, float u, float v) {
        float d = (Fbm(u, v, 4, 4, 23) - 0.5f) * 0.10f;
        d += (Lattice(px, py, 256, 29) - 0.5f) * 0.04f;
        // A stain deepens from nothing at the threshold, so its edge is soft: noise of 0.68
        // darkens by 0.045.
        const float stain = Fbm(u, v, 2, 3, 31);
        if (stain > 0.58f)
            d -= (stain - 0.58f) * 0.45f;  // oil and water stains
        if (Lattice(px, py, 256, 37) > 0.992f)
            d -= 0.10f;  // pores
        // Slabs of half the texture, with sawn joints.
        if (px % 128 < 2 || py % 128 < 2)
            d -= 0.20f;
        return Shade(base, d);
    });
}

// Square tiles on a 256 px texture, each a shade of its own, mottled and grainy, with dark
// joints two pixels wide (and, where `jointEdge` is not 0, a lighter edge beside them).
struct Tiling {
    // Has to divide 256, or the last tile is cut off where the texture repeats.
    int tile;         // px per tile
    float tileShade;  // how much the tiles differ from each other
    int mottleCells;  // the mottle's noise cells across the texture
    float mottle, grain, joint, jointEdge;
    uint32_t tileSeed, mottleSeed, grainSeed;
};

engine::TextureRef MakeTiled(const char* name, const Color& base, const Tiling& t) {
    return Make(name, 256, 256, [&](int px, int py, float u, float v) {
        // One lattice point per tile gives all of its texels the same shade. With tiles of 64 px,
        // px 130 falls in tile 2 of 4, and a `tileShade` of 0.08 moves it by up to 0.04 either
        // way.
        float d =
            (Lattice(px / t.tile, py / t.tile, 256 / t.tile, t.tileSeed) - 0.5f) * t.tileShade;
        d += (Fbm(u, v, t.mottleCells, 3, t.mottleSeed) - 0.5f) * t.mottle;
        d += (Lattice(px, py, 256, t.grainSeed) - 0.5f) * t.grain;
        const int jx = px % t.tile, jy = py % t.tile;
        if (jx < 2 || jy < 2)
            d -= t.joint;
        else if (t.jointEdge != 0.0f && (jx < 3 || jy < 3))
            d -= t.jointEdge;
        return Shade(base, d);
    });
}

engine::TextureRef MakePaving() {
    // 4 × 4 slabs.
    return MakeTiled("Paving", {0.72f, 0.70f, 0.66f, 1},
                     {64, 0.08f, 8, 0.06f, 0.04f, 0.22f, 0.06f, 41, 43, 47});
}

engine::TextureRef MakeGrass() {
    const Color dark{0.22f, 0.38f, 0.15f, 1}, light{0.42f, 0.58f, 0.24f, 1};
    return Make("Grass", 256, 256, [&](int px, int py, float u, float v) {
        float t = Fbm(u, v, 4, 4, 53);
        t += (Lattice(px, py / 3, 256, 59) - 0.5f) * 0.35f;  // short upright blades
        Color c = Mix(dark, light, std::clamp(t, 0.0f, 1.0f));
        if (Fbm(u, v, 3, 2, 61) > 0.66f)
            c = Mix(c, Color{0.55f, 0.55f, 0.28f, 1}, 0.35f);  // dry patches
        return c;
    });
}

engine::TextureRef MakeHedge() {
    const Color dark{0.09f, 0.20f, 0.08f, 1}, mid{0.18f, 0.36f, 0.14f, 1},
        light{0.34f, 0.52f, 0.22f, 1};
    return Make("Hedge", 256, 256, [&](int, int, float u, float v) {
        const float leaves = Fbm(u, v, 16, 3, 67);
        const float body = Fbm(u, v, 4, 2, 71);
        // Leaf noise up to 0.35 stays dark and reaches `mid` at about 0.68; above 0.62 the light
        // tone is blended in as well, from nothing at that point, so highlights have no hard rim.
        Color c = Mix(dark, mid, std::clamp((leaves - 0.35f) * 3.0f, 0.0f, 1.0f));
        if (leaves > 0.62f)
            c = Mix(c, light, std::clamp((leaves - 0.62f) * 5.0f, 0.0f, 1.0f));
        return Shade(c, (body - 0.5f) * 0.08f);
    });
}

engine::TextureRef MakeKerb() {
    const Color red{0.74f, 0.16f, 0.13f, 1}, white{0.90f, 0.89f, 0.86f, 1};
    return Make("Kerb", 128, 64, [&](int px, int py, float u, float v) {
        const bool first = px < 64;
        Color c = first ? red : white;
        float d = (Fbm(u, v, 8, 3, 73) - 0.5f) * 0.10f;
        d += (Lattice(px, py, 128, 79) - 0.5f) * 0.05f;
        if (px % 64 < 2)
            d -= 0.35f;                        // the joint between stones
        d -= std::max(0.0f, v - 0.7f) * 0.3f;  // grime towards the road
        return Shade(c, d);
    });
}

engine::TextureRef MakeHazard() {
    const Color yellow{0.96f, 0.76f, 0.10f, 1}, black{0.10f, 0.10f, 0.11f, 1};
    return Make("Hazard", 128, 128, [&](int px, int py, float u, float v) {
        // Two whole bands fit across each side, so the diagonal stripes meet at the edges. Along a
        // row, each colour is 32 px wide.
        const float band = std::fmod((u + v) * 2.0f, 1.0f);
        Color c = band < 0.5f ? yellow : black;
        const float wear = Fbm(u, v, 8, 3, 83);
        if (wear > 0.68f)
            c = Mix(c, Color{0.45f, 0.45f, 0.44f, 1}, 0.6f);  // chipped paint
        return Shade(c, (Lattice(px, py, 128, 89) - 0.5f) * 0.05f);
    });
}

engine::TextureRef MakeWater() {
    const Color deep{0.09f, 0.22f, 0.30f, 1}, light{0.20f, 0.40f, 0.48f, 1};
    return Make("Water", 256, 256, [&](int, int, float u, float v) {
        // Ripples of whole waves across the texture (so it repeats), broken by noise.
        float w =
            std::sin(2 * kPi * (3 * u + 5 * v)) * 0.3f + std::sin(2 * kPi * (7 * u - 2 * v)) * 0.2f;
        w += (Fbm(u, v, 8, 3, 97) - 0.5f) * 1.2f;
        // `w` swings around 0, so it is halved and centred on 0.5 to serve as a blend.
        Color c = Mix(deep, light, std::clamp(0.5f + w * 0.5f, 0.0f, 1.0f));
        if (w > 0.62f)
            c = Mix(c, Color{0.70f, 0.80f, 0.84f, 1}, 0.5f);  // glints on crests
        return c;
    });
}

engine::TextureRef MakeGarageFloor() {
    // 2 × 2 polished tiles.
    return MakeTiled("GarageFloor", {0.52f, 0.54f, 0.57f, 1},
                     {128, 0.03f, 4, 0.05f, 0.025f, 0.16f, 0.0f, 101, 103, 107});
}

engine::TextureRef MakeBrick() {
    const Color mortar{0.72f, 0.70f, 0.66f, 1};
    const Color bricks[3] = {
        {0.62f, 0.27f, 0.19f, 1}, {0.55f, 0.24f, 0.18f, 1}, {0.68f, 0.34f, 0.24f, 1}};
    return Make("Brick", 256, 256, [&](int px, int py, float u, float v) {
        const int course = py / 32;
        // Odd courses shift by half a brick. The remainder by 4 below gives a brick cut by the
        // texture's edge one colour on both sides: in course 1, px 240 and px 10 are both brick 0.
        // The 8 courses are an even number, so the bond also repeats vertically.
        const int shifted = px + (course % 2) * 32;
        const int brick = (shifted / 64) % 4;
        const int bx = shifted % 64, by = py % 32;
        if (bx < 3 || by < 3)
            return Shade(mortar, (Lattice(px, py, 256, 109) - 0.5f) * 0.06f);
        const Color c = bricks[Hash(brick, course, 113) % 3];
        float d = (Fbm(u, v, 16, 2, 127) - 0.5f) * 0.10f;
        d += (Lattice(px, py, 256, 131) - 0.5f) * 0.05f;
        return Shade(c, d);
    });
}

struct SurfaceInfo {
    const char* name;
    float tile;  // metres per repeat
    engine::TextureRef (*make)();
};

// Indexed by the value of `Surface`, so the rows must keep the enum's order. The assertion below
// checks their number only, not their order.
const SurfaceInfo kSurfaces[] = {
    {"Asphalt", 4.0f, [] { return MakeAsphalt(false); }},
    {"AsphaltWorn", 5.0f, [] { return MakeAsphalt(true); }},
    {"Concrete", 6.0f, MakeConcrete},
    {"Paving", 2.4f, MakePaving},
    {"Grass", 3.0f, MakeGrass},
    {"Hedge", 2.0f, MakeHedge},
    {"Kerb", 2.0f, MakeKerb},
    {"Hazard", 1.2f, MakeHazard},
    {"Water", 8.0f, MakeWater},
    {"GarageFloor", 4.0f, MakeGarageFloor},
    {"Brick", 1.8f, MakeBrick},
};
static_assert(std::size(kSurfaces) == std::size_t(Surface::Count));

// The engine's surface textures, each made on first use.
struct SurfaceTextures {
    std::array<engine::TextureRef, std::size_t(Surface::Count)> made;
};

}  // namespace

float SurfaceTile(Surface s) {
    return kSurfaces[int(s)].tile;
}

engine::TextureRef SurfaceTexture(engine::Engine& engine, Surface s) {
    // A reference into the engine's own array, so the assignment below fills the slot that later
    // calls find.
    engine::TextureRef& t = engine.Service<SurfaceTextures>().made[std::size_t(s)];
    if (!t)
        t = kSurfaces[int(s)].make();
    return t;
}

engine::MaterialRef SurfaceMaterial(engine::Engine& engine, Surface s) {
    engine::MaterialRef m =
        Shared(engine, std::string("Surface ") + kSurfaces[int(s)].name, engine::Color::White());
    // The texture doubles as the mark that the shared material is set up, so the setup runs once
    // and later calls return it untouched.
    if (!m->mainTexture()) {
        m->SetMainTexture(SurfaceTexture(engine, s));
        if (s == Surface::Water || s == Surface::GarageFloor)
            m->SetReflectivity(s == Surface::Water ? 0.45f : 0.12f);
    }
    return m;
}

engine::Mesh TiledBox(const engine::Vec3& size, float tile) {
    engine::Mesh m = engine::meshes::Box(size);
    // The floor of 1 cm avoids a division by zero.
    const float inv = 1.0f / std::max(tile, 0.01f);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        engine::Vec3& p = m.positions[i];
        // Lifts the centred box onto y = 0. It has to come before the coordinates, which measure
        // height down from the top edge as size.y - p.y.
        p.y += size.y * 0.5f;
        const engine::Vec3 n = m.normals[i];
        engine::Vec2 uv;
        // The normal picks the two axes that lie in the face. On a front 4 wide and 1 high with a
        // tile of 2, u runs from -1 to 1 and v from 0 at the top to 0.5 at the bottom.
        if (std::abs(n.y) > 0.5f)
            uv = {p.x, p.z};
        else if (std::abs(n.x) > 0.5f)
            uv = {p.z, size.y - p.y};
        else
            uv = {p.x, size.y - p.y};
        m.uvs[i] = uv * inv;
    }
    return m;
}

engine::Mesh TiledQuad(float width, float length, float tile, engine::Vec2 origin) {
    engine::Mesh m = engine::meshes::Quad(width, length);
    const float inv = 1.0f / std::max(tile, 0.01f);
    // Two quads 4 wide with origins at x = 0 and 4 share the edge x = 2; with a tile of 3 both get
    // u = 0.667 there. This holds while the pieces are laid without turning them.
    for (std::size_t i = 0; i < m.positions.size(); ++i)
        m.uvs[i] = (origin + engine::Vec2(m.positions[i].x, m.positions[i].z)) * inv;
    return m;
}

}  // namespace content::look
