#pragma once
// Draws a mesh with a material at its object's transform. `material` is the shared asset
// (changes show on every renderer using it); `instanceMaterial()` makes and returns a copy
// that only this renderer uses from then on (fades of single objects).

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRef mesh;
    MaterialRef material;  // shared asset; what the renderer draws with
    bool castShadows = true;
    // Drawn into the sun's shadow map only, never by a camera (a level's standing things
    // merged into one shadow caster, their own renderers casting none). Default false.
    bool shadowOnly = false;
    bool emissive = false;  // lamps: drawn unlit in their colour
    // A colour multiplying the material's main colour for this renderer alone (display
    // colour, alpha unused). Renderers of one mesh and material in
    // different tints still draw as one instanced batch. Default white.
    Color tint = Color::White();
    // The mesh's scale in the object's frame (the object's own scale, and so its
    // colliders, are left alone): one unit mesh drawn at many sizes is one batch.
    // Default 1.
    Vec3 meshScale{1.0f};

    // The renderer's own copy of its material (made on first call).
    const MaterialRef& instanceMaterial();
    bool hasInstance() const { return instanced_; }

  private:
    bool instanced_ = false;
};

}  // namespace engine
