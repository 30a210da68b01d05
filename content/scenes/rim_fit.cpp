/*
 * Compares the rim material's current texture with the one last handled and swaps the renderer's
 * mesh only when they differ.
 */
#include "content/scenes/rim_fit.h"

#include "content/look/catalogue.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace content {

void RimFit::Refresh() {
    if (!material || meshes.empty())
        return;
    const engine::Texture* picture = material->mainTexture().get();
    // A material without a picture gives null, which equals the initial shown_; chosen_ makes that
    // first pass set a mesh anyway.
    if (chosen_ && picture == shown_)
        return;
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer)
        return;
    std::size_t design = 0;
    const auto& rims = look::Rims();
    for (std::size_t i = 0; i < rims.size() && i < meshes.size(); ++i)
        if (rims[i].texture.get() == picture)
            design = i;
    renderer->mesh = meshes[design];
    shown_ = picture;
    chosen_ = true;
}

}  // namespace content
