/*
 * Maps names to shared textures, one map per engine; registering a name again replaces its
 * picture, and lookups need no temporary string.
 */
#include "engine/render/sprite_library.h"

#include "engine/core/engine.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Of(Engine& engine) {
    return engine.Service<SpriteLibrary>();
}

void SpriteLibrary::Register(std::string name, TextureRef texture) {
    sprites_[std::move(name)] = std::move(texture);
}

TextureRef SpriteLibrary::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace engine
