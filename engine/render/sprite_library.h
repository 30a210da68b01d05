#pragma once
// Pictures of the UI by name: content registers the textures that Image::sprite names
// (the shop's decal and rim pictures), and the UI painter looks them up to draw them.

#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

class SpriteLibrary {
  public:
    static void Register(std::string name, TextureRef texture);
    // Null when no picture of that name was registered.
    static TextureRef Find(std::string_view name);
};

}  // namespace engine
