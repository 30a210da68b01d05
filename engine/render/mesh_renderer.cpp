/*
 * Gives a renderer its own material on first request, by cloning or creating one.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

const MaterialRef& MeshRenderer::instanceMaterial() {
    if (!instanced_) {
        material = material ? material->Clone() : std::make_shared<Material>("Instance");
        instanced_ = true;
    }
    return material;
}

}  // namespace engine
