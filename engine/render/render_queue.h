#pragma once
// What one frame draws, gathered from the live scenes without touching the GPU: the mesh
// renderers grouped into instanced batches, the transparent ones sorted, the shadow
// casters, the 3D texts and the particle systems. The renderer builds one every frame;
// tests and benchmarks build one to count batches without a GL context.
//
// Grouping: renderers that share the very same mesh and material (the same pointers) and
// the same emissive flag and handedness go into one batch, drawn with one instanced draw
// call; batches keep the creation order of their first renderer. A material's opacity is
// its main colour's alpha × (1 − "_Transparency"): below 1 the renderer is drawn in the
// transparent pass (sorted far to near, one batch per run of equal neighbours), at 0 it
// is not drawn at all and casts no shadow. Shadow casters are grouped by mesh alone.

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer;
class ParticleSystem;
class Text3D;
class World;

struct RenderBatch {
    MeshRef mesh;                   // what is drawn
    MaterialRef material;           // null in shadow batches
    bool emissive = false;          // lamps: unlit, bright
    bool mirrored = false;          // the model matrices flip handedness (negative scale)
    float opacity = 1.0f;           // 0..1, see above
    std::size_t firstInstance = 0;  // index into RenderQueue::instances()
    std::size_t instanceCount = 0;  // model matrices of the batch, from firstInstance
    float distance = 0.0f;          // transparent batches: metres from the viewer
};

class RenderQueue {
  public:
    // Gathers the live scenes' drawable components. `viewer`: the camera position, world
    // metres (the transparent pass is sorted by distance from it).
    void Build(const World& world, const Vec3& viewer);

    // Opacity of a material (see above); 1 for no material.
    static float Opacity(const Material* material);

    const std::vector<RenderBatch>& opaque() const { return opaque_; }
    const std::vector<RenderBatch>& emissive() const { return emissive_; }
    const std::vector<RenderBatch>& transparent() const { return transparent_; }
    const std::vector<RenderBatch>& shadowCasters() const { return shadowCasters_; }
    // Model matrices (local to world) of every batch above.
    const std::vector<Mat4>& instances() const { return instances_; }
    const std::vector<const Text3D*>& texts() const { return texts_; }
    const std::vector<const ParticleSystem*>& particleSystems() const { return particles_; }

    // Mesh renderers that will be drawn this frame.
    int rendererCount() const { return rendererCount_; }
    // World bounds of the shadow casters (min > max when there are none).
    Vec3 casterBoundsMin() const { return casterMin_; }
    Vec3 casterBoundsMax() const { return casterMax_; }

  private:
    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
        float opacity;
        bool mirrored;
    };
    void Group(const std::vector<const Item*>& items, bool byMaterial,
               std::vector<RenderBatch>& out);

    std::vector<Item> items_;  // scratch, kept to reuse its storage
    std::vector<RenderBatch> opaque_, emissive_, transparent_, shadowCasters_;
    std::vector<Mat4> instances_;
    std::vector<const Text3D*> texts_;
    std::vector<const ParticleSystem*> particles_;
    int rendererCount_ = 0;
    Vec3 casterMin_{1.0f}, casterMax_{-1.0f};
};

}  // namespace engine
