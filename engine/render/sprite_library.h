#pragma once
// Pictures of the UI by name: content registers the textures that Image::sprite names
// (the shop's decal and rim pictures), and the UI painter looks them up to draw them.
// One library per engine (Of), so pictures registered in one engine are not in another.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

class Engine;

class SpriteLibrary {
  public:
    // The engine's library (made empty on first use).
    static SpriteLibrary& Of(Engine& engine);

    void Register(std::string name, TextureRef texture);
    // Null when no picture of that name was registered.
    TextureRef Find(std::string_view name) const;

  private:
    std::map<std::string, TextureRef, std::less<>> sprites_;
};

}  // namespace engine
