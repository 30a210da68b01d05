#include "engine/render/sprite_library.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, TextureRef, std::less<>>& Sprites() {
    static std::map<std::string, TextureRef, std::less<>> sprites;
    return sprites;
}
}  // namespace

void SpriteLibrary::Register(std::string name, TextureRef texture) {
    Sprites()[std::move(name)] = std::move(texture);
}

TextureRef SpriteLibrary::Find(std::string_view name) {
    auto it = Sprites().find(name);
    return it == Sprites().end() ? nullptr : it->second;
}

}  // namespace engine
