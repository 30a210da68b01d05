#pragma once
// The colours of the scenery, as one small texture of flat swatches. Scenery parts take
// their colour from the texture coordinate of a swatch, so a whole ring of buildings,
// trees and containers in many colours draws as one mesh with one material (one draw
// call, one shadow batch). Colours are display colours (sRGB 0..1).

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class Engine;
}

namespace content::look {

enum class Swatch {
    White,
    OffWhite,
    LightGrey,
    MidGrey,
    DarkGrey,
    Charcoal,
    Black,
    Concrete,
    ConcreteDark,
    BrickRed,
    BrickBrown,
    Cream,
    Sand,
    Terracotta,
    SlateBlue,
    Teal,
    RoofGrey,
    Glass,
    WindowLit,
    WindowWarm,
    LeafDark,
    Leaf,
    LeafLight,
    LeafAutumn,
    Trunk,
    Hedge,
    Grass,
    Steel,
    SteelDark,
    LampGlow,
    SignRed,
    SignBlue,
    SignGreen,
    SignYellow,
    ContainerRed,
    ContainerBlue,
    ContainerGreen,
    ContainerOrange,
    ContainerYellow,
    ContainerTeal,
    ContainerGrey,
    CraneYellow,
    HullRed,
    HullNavy,
    Water,
    LinePaint,
    LineYellow,
    SafetyOrange,
    Wood,
    WindowSky,
    Cardboard,
    RubberRed,
    Count
};

// The swatch's colour.
engine::Color SwatchColor(Swatch s);
// The texture coordinate of the middle of the swatch in the palette texture.
engine::Vec2 SwatchUv(Swatch s);
// The engine's palette texture (made on first use): swatches of 8 × 8 texels, so they
// stay pure down to the 16 × 16 mip level.
engine::TextureRef PaletteTexture(engine::Engine& engine);
// The engine's shared material over the palette. Lamps and lit windows draw with it too,
// from renderers marked emissive (drawn unlit and bright).
engine::MaterialRef PaletteMaterial(engine::Engine& engine);
// Every vertex of `mesh` takes the colour of `s`.
void Paint(engine::Mesh& mesh, Swatch s);

}  // namespace content::look
