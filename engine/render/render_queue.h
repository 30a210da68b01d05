#pragma once
// What one frame draws, gathered from the live scenes without touching the GPU: the mesh
// renderers grouped into instanced batches, the transparent ones sorted, the shadow
// casters, the 3D texts, the particle systems and the contact shadows. The renderer builds one
// every frame; tests and benchmarks build one to count batches without a GL context.
//
// Grouping: renderers that share the very same mesh and material (the same pointers) and
// the same emissive flag and handedness go into one batch, drawn with one instanced draw
// call; batches keep the creation order of their first renderer. A material's opacity is
// its main colour's alpha × (1 − "_Transparency"): below 1 the renderer is drawn in the
// transparent pass (sorted far to near, one batch per run of equal neighbours), at 0 it
// is not drawn at all and casts no shadow. Shadow casters are grouped by mesh alone; a
// renderer marked shadowOnly is a shadow caster and nothing else.
// It also gathers the frame's lit local lights and the scene's sky (sky.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class ContactShadow;
class LocalLight;
class MeshRenderer;
class ParticleSystem;
class Sky;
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
    // What the camera and the sun's shadow map can see; renderers outside are left out.
    struct Culling {
        // World to the camera's clip space: a renderer whose bounds lie wholly outside
        // the view is not drawn by the camera (it may still cast a shadow into it).
        Mat4 viewProjection{1.0f};
        // The shadow map covers this sphere (world metres) seen along `lightDirection`
        // (unit, the way the light travels): a caster that cannot shade anything inside
        // it casts nothing that is seen.
        Vec3 shadowCentre{0.0f};
        float shadowRadius = 0.0f;
        Vec3 lightDirection{0.0f, -1.0f, 0.0f};
        bool shadows = true;  // false: no shadow casters at all
        // The layers drawn (bit n = objects on layer n; the camera's cullingMask): an
        // object on another layer is neither drawn nor casts a shadow.
        uint32_t layerMask = 0xFFFFFFFFu;
    };

    // Whether something within the world bounds lo..hi may show in the view `culling`
    // describes: seen by the camera, or able to shade what it sees.
    static bool MayShow(const Culling& culling, const Vec3& lo, const Vec3& hi);

    // Gathers the live scenes' drawable components. `viewer`: the camera position, world
    // metres (the transparent pass is sorted by distance from it). `culling`: null draws
    // everything (every renderer also casts, when it casts shadows).
    void Build(const World& world, const Vec3& viewer, const Culling* culling = nullptr);

    // Opacity of a material (see above); 1 for no material.
    static float Opacity(const Material* material);

    const std::vector<RenderBatch>& opaque() const { return opaque_; }
    const std::vector<RenderBatch>& emissive() const { return emissive_; }
    const std::vector<RenderBatch>& transparent() const { return transparent_; }
    const std::vector<RenderBatch>& shadowCasters() const { return shadowCasters_; }
    // Model matrices (local to world, with the renderer's mesh scale) of every batch above.
    const std::vector<Mat4>& instances() const { return instances_; }
    // The renderers' tints, one per model matrix (MeshRenderer::tint, display colours).
    const std::vector<Color>& tints() const { return tints_; }
    const std::vector<const Text3D*>& texts() const { return texts_; }
    const std::vector<const ParticleSystem*>& particleSystems() const { return particles_; }
    // Enabled contact shadows of active objects (one draw call for all of them).
    const std::vector<const ContactShadow*>& contactShadows() const { return contactShadows_; }
    // Local lights of active objects that are lit this frame (LocalLight::lit), creation order.
    const std::vector<const LocalLight*>& localLights() const { return localLights_; }
    // The first enabled sky of an active object, or null (the settings' sky is drawn).
    const Sky* sky() const { return sky_; }

    // Mesh renderers that will be drawn this frame (by the camera or into the shadows).
    int rendererCount() const { return rendererCount_; }
    // Of those found, left out by the camera's view (they may still cast shadows).
    int culledCount() const { return culledCount_; }
    // World bounds of the shadow casters (min > max when there are none).
    Vec3 casterBoundsMin() const { return casterMin_; }
    Vec3 casterBoundsMax() const { return casterMax_; }

  private:
    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
        float opacity;
        bool mirrored;
        Color tint;
        Vec3 boundsMin, boundsMax;  // world bounds
    };
    struct LocalBounds {
        std::weak_ptr<const Mesh> mesh;  // the mesh they were measured on
        Vec3 min, max;                   // metres, the mesh's own frame
    };
    // The phases of Build, in order: the lists emptied; the drawn components of the
    // visible layers gathered; items sorted into lit, glowing, casting and transparent
    // (culled ones dropped); the first three grouped into batches; the transparent ones
    // batched far to near.
    void Clear();
    void Gather(const World& world, const Culling* culling);
    void Sort(const Vec3& viewer, const Culling* culling);
    void BatchTransparent();
    void Group(const std::vector<const Item*>& items, bool byMaterial,
               std::vector<RenderBatch>& out);
    // Index of the batch of `out` keyed like `item`, adding the batch when there is none.
    std::size_t BatchFor(const Item& item, bool byMaterial, std::vector<RenderBatch>& out);
    // World bounds of `mesh` placed by `model` (its local bounds measured once).
    void Bounds(const MeshRef& mesh, const Mat4& model, Vec3& lo, Vec3& hi);

    std::unordered_map<const Mesh*, LocalBounds> localBounds_;  // by mesh, see Bounds

    // Working lists of Build and Group, kept from frame to frame so that a frame's queue
    // costs no heap work once the lists have grown to the scene.
    std::vector<Item> items_;
    std::vector<const Item*> lit_, glowing_, casters_;
    std::vector<std::pair<float, const Item*>> sorted_;  // transparent: distance, item
    std::vector<std::size_t> batchOf_;                   // Group: batch of each item
    std::vector<std::size_t> filled_;                    // Group: instances placed per batch
    // Group's open-addressing table from batch key to batch index (power-of-two size,
    // kNoBatch marks a free slot).
    static constexpr std::size_t kNoBatch = ~std::size_t(0);
    std::vector<std::size_t> slots_;
    std::vector<RenderBatch> opaque_, emissive_, transparent_, shadowCasters_;
    std::vector<Mat4> instances_;
    std::vector<Color> tints_;
    std::vector<const Text3D*> texts_;
    std::vector<const ParticleSystem*> particles_;
    std::vector<const ContactShadow*> contactShadows_;
    std::vector<const LocalLight*> localLights_;
    const Sky* sky_ = nullptr;
    int rendererCount_ = 0;
    int culledCount_ = 0;
    Vec3 casterMin_{1.0f}, casterMax_{-1.0f};
};

}  // namespace engine
