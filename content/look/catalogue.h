#pragma once
// The customization catalogue's art: paint colours, decal and rim textures and each
// vehicle's own body texture, all made in code (deterministic, no binary assets).

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {
class Engine;
}

namespace content::look {

struct PaintItem {
    std::string name;
    engine::Color color;
};
struct TextureItem {
    std::string name;            // also the picture's sprite name
    engine::TextureRef texture;  // null for "no decal"
};

const std::vector<PaintItem>& Paints();    // 12 colours
const std::vector<TextureItem>& Decals();  // item 0 is "no decal"
const std::vector<TextureItem>& Rims();    // 8 styles
// A vehicle's own body texture in `engine`: panel lines, door seams and trim over white,
// so the paint colour tints it (made once per engine and vehicle).
engine::TextureRef BodyTexture(engine::Engine& engine, int vehicleIndex);

}  // namespace content::look
