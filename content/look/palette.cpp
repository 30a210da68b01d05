#include "content/look/palette.h"

#include <memory>

#include "content/look/materials.h"
#include "engine/core/engine.h"

namespace content::look {
namespace {

constexpr int kColumns = 16;  // swatches across (and down) the texture
constexpr int kTexels = 8;    // texels along a swatch's edge

// In the order of Swatch.
constexpr engine::Color kColors[] = {
    {0.94f, 0.94f, 0.92f, 1},  // White
    {0.86f, 0.84f, 0.79f, 1},  // OffWhite
    {0.68f, 0.69f, 0.70f, 1},  // LightGrey
    {0.48f, 0.49f, 0.51f, 1},  // MidGrey
    {0.30f, 0.31f, 0.33f, 1},  // DarkGrey
    {0.18f, 0.19f, 0.21f, 1},  // Charcoal
    {0.07f, 0.07f, 0.08f, 1},  // Black
    {0.66f, 0.65f, 0.62f, 1},  // Concrete
    {0.50f, 0.49f, 0.47f, 1},  // ConcreteDark
    {0.64f, 0.27f, 0.20f, 1},  // BrickRed
    {0.50f, 0.31f, 0.23f, 1},  // BrickBrown
    {0.90f, 0.84f, 0.70f, 1},  // Cream
    {0.80f, 0.70f, 0.52f, 1},  // Sand
    {0.78f, 0.45f, 0.30f, 1},  // Terracotta
    {0.40f, 0.48f, 0.60f, 1},  // SlateBlue
    {0.24f, 0.55f, 0.56f, 1},  // Teal
    {0.34f, 0.34f, 0.37f, 1},  // RoofGrey
    {0.16f, 0.23f, 0.31f, 1},  // Glass
    {1.00f, 0.86f, 0.55f, 1},  // WindowLit
    {1.00f, 0.72f, 0.38f, 1},  // WindowWarm
    {0.17f, 0.34f, 0.16f, 1},  // LeafDark
    {0.27f, 0.48f, 0.20f, 1},  // Leaf
    {0.45f, 0.62f, 0.25f, 1},  // LeafLight
    {0.78f, 0.50f, 0.18f, 1},  // LeafAutumn
    {0.38f, 0.26f, 0.17f, 1},  // Trunk
    {0.20f, 0.40f, 0.18f, 1},  // Hedge
    {0.36f, 0.54f, 0.24f, 1},  // Grass
    {0.62f, 0.65f, 0.68f, 1},  // Steel
    {0.36f, 0.38f, 0.41f, 1},  // SteelDark
    {1.00f, 0.93f, 0.75f, 1},  // LampGlow
    {0.82f, 0.16f, 0.14f, 1},  // SignRed
    {0.12f, 0.34f, 0.70f, 1},  // SignBlue
    {0.12f, 0.55f, 0.30f, 1},  // SignGreen
    {0.98f, 0.78f, 0.12f, 1},  // SignYellow
    {0.70f, 0.18f, 0.14f, 1},  // ContainerRed
    {0.14f, 0.32f, 0.58f, 1},  // ContainerBlue
    {0.20f, 0.48f, 0.28f, 1},  // ContainerGreen
    {0.88f, 0.45f, 0.12f, 1},  // ContainerOrange
    {0.90f, 0.72f, 0.16f, 1},  // ContainerYellow
    {0.14f, 0.52f, 0.55f, 1},  // ContainerTeal
    {0.56f, 0.58f, 0.60f, 1},  // ContainerGrey
    {0.96f, 0.70f, 0.08f, 1},  // CraneYellow
    {0.62f, 0.14f, 0.12f, 1},  // HullRed
    {0.12f, 0.16f, 0.26f, 1},  // HullNavy
    {0.14f, 0.30f, 0.40f, 1},  // Water
    {0.92f, 0.92f, 0.88f, 1},  // LinePaint
    {0.96f, 0.78f, 0.14f, 1},  // LineYellow
    {1.00f, 0.45f, 0.05f, 1},  // SafetyOrange
    {0.60f, 0.44f, 0.28f, 1},  // Wood
    {0.78f, 0.88f, 0.98f, 1},  // WindowSky
    {0.70f, 0.56f, 0.38f, 1},  // Cardboard
    {0.55f, 0.10f, 0.08f, 1},  // RubberRed
};
static_assert(std::size(kColors) == std::size_t(Swatch::Count));
static_assert(std::size_t(Swatch::Count) <= kColumns * kColumns);

}  // namespace

engine::Color SwatchColor(Swatch s) {
    return kColors[int(s)];
}

engine::Vec2 SwatchUv(Swatch s) {
    const int i = int(s);
    return {(float(i % kColumns) + 0.5f) / kColumns, (float(i / kColumns) + 0.5f) / kColumns};
}

namespace {

// The engine's palette, made on first use.
struct PaletteTextureOf {
    engine::TextureRef texture;
};

engine::TextureRef MakePalette() {
    {
        constexpr int kSize = kColumns * kTexels;
        auto t = std::make_shared<engine::Texture>("Palette", kSize, kSize);
        t->Fill(engine::Color::White());
        for (int i = 0; i < int(Swatch::Count); ++i) {
            const int x0 = (i % kColumns) * kTexels, y0 = (i / kColumns) * kTexels;
            for (int y = 0; y < kTexels; ++y)
                for (int x = 0; x < kTexels; ++x)
                    t->SetPixel(x0 + x, y0 + y, kColors[i]);
        }
        return t;
    }
}

}  // namespace

engine::TextureRef PaletteTexture(engine::Engine& engine) {
    engine::TextureRef& t = engine.Service<PaletteTextureOf>().texture;
    if (!t)
        t = MakePalette();
    return t;
}

engine::MaterialRef PaletteMaterial(engine::Engine& engine) {
    engine::MaterialRef m = Shared(engine, "Scenery", engine::Color::White());
    if (!m->mainTexture())
        m->SetMainTexture(PaletteTexture(engine));
    return m;
}

void Paint(engine::Mesh& mesh, Swatch s) {
    const engine::Vec2 uv = SwatchUv(s);
    mesh.uvs.assign(mesh.positions.size(), uv);
}

}  // namespace content::look
