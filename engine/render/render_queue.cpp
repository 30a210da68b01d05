/*
 * Turns the live scenes into draw lists for one frame. Build empties last frame's lists, gathers
 * visible components with their world bounds, sorts mesh renderers by how they are drawn, then
 * packs them into batches. A batch owns no matrices: it names a range in the shared instance and
 * tint arrays, which must stay the same length and order. The sorted lists point into the item
 * list, so that list must not grow after gathering.
 */
#include "engine/render/render_queue.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/local_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sky.h"
#include "engine/ui/text3d.h"

namespace engine {
namespace {

constexpr float kOpaque = 0.999f;     // at or above: opaque pass
constexpr float kInvisible = 0.001f;  // at or below: not drawn

// What must match for two renderers to share an instanced draw. Shadow batches leave the material
// null and emissive false, so casters differing only in those still merge.
struct BatchKey {
    const Mesh* mesh;
    const Material* material;
    bool emissive;
    bool mirrored;
    bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        std::size_t h = std::hash<const void*>()(k.mesh);
        h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h ^ (std::size_t(k.emissive) << 1) ^ std::size_t(k.mirrored);
    }
};

// World bounds of the local bounds a..b under `model`.
void WorldBounds(const Vec3& a, const Vec3& b, const Mat4& model, Vec3& lo, Vec3& hi) {
    // Inverted extremes, so the first corner replaces both.
    lo = Vec3(1e30f);
    hi = Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i choose the corner: i = 5 takes b.x, a.y and b.z. All eight are
        // needed because a rotation can make any of them the extreme one.
        const Vec3 corner((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
        const Vec3 w = Vec3(model * Vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

// Whether world bounds lie wholly outside one plane of the clip volume.
bool OutsideView(const Mat4& viewProjection, const Vec3& lo, const Vec3& hi) {
    // One counter per clip plane, counting the corners beyond it. Comparing with w instead of
    // dividing by it keeps the test valid for corners behind the camera, where w can be zero or
    // negative.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = viewProjection * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                             (i & 4) ? hi.z : lo.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    // Only a plane with all eight corners beyond it proves the box is out of view. A box with some
    // corners past the left plane and the rest past the top one is kept, which costs a draw but
    // never loses a visible object.
    for (int n : outside)
        if (n == 8)
            return true;
    return false;
}

// Whether a caster with these bounds can shade anything inside the shadow sphere.
bool ShadesTheView(const RenderQueue::Culling& c, const Vec3& lo, const Vec3& hi) {
    // The box is replaced by its enclosing sphere, and the shadow by the cylinder that sphere
    // sweeps along the light. Casters up-light are kept at whatever distance, since their shadows
    // travel towards the view. With a shadow radius of 20 and a caster radius of 2, a caster 21 m
    // off the axis is kept and one 23 m off is not.
    const Vec3 centre = (lo + hi) * 0.5f;
    const float radius = glm::length(hi - lo) * 0.5f;
    const Vec3 d = centre - c.shadowCentre;
    const float along = glm::dot(d, c.lightDirection);
    if (along - radius > c.shadowRadius)
        return false;  // beyond the sphere, down-light: its shadow falls where nobody looks
    return glm::length(d - c.lightDirection * along) <= c.shadowRadius + radius;
}

bool Drawable(const GameObject& obj) {
    return obj.activeInHierarchy() && !obj.isPendingDestroy() && obj.scene().live();
}

}  // namespace

bool RenderQueue::MayShow(const Culling& culling, const Vec3& lo, const Vec3& hi) {
    return !OutsideView(culling.viewProjection, lo, hi) ||
           (culling.shadows && ShadesTheView(culling, lo, hi));
}

void RenderQueue::Bounds(const MeshRef& mesh, const Mat4& model, Vec3& lo, Vec3& hi) {
    // A first lookup creates an entry with an expired weak pointer, so new meshes take the
    // measuring branch too. The pointer check also catches a new mesh allocated at the address of
    // a freed one, which would otherwise inherit its bounds.
    LocalBounds& b = localBounds_[mesh.get()];
    if (b.mesh.expired() || b.mesh.lock() != mesh) {
        b.mesh = mesh;
        b.min = mesh->BoundsMin();
        b.max = mesh->BoundsMax();
    }
    WorldBounds(b.min, b.max, model, lo, hi);
}

float RenderQueue::Opacity(const Material* material) {
    if (!material)
        return 1.0f;
    const float t = std::clamp(material->GetFloat("_Transparency"), 0.0f, 1.0f);
    // Alpha 0.8 with a transparency of 0.5 gives 0.4.
    return std::clamp(material->mainColor().a, 0.0f, 1.0f) * (1.0f - t);
}

// Linear probing from the key's hash slot. The loop has no other exit than a match or a free slot,
// so it relies on Group leaving the table at least half empty.
std::size_t RenderQueue::BatchFor(const Item& item, bool byMaterial,
                                  std::vector<RenderBatch>& out) {
    const MeshRenderer& r = *item.renderer;
    const BatchKey key{r.mesh.get(), byMaterial ? r.material.get() : nullptr,
                       byMaterial && r.emissive, item.mirrored};
    // The size is a power of two, so the mask replaces a modulo.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = BatchKeyHash()(key) & mask;; at = (at + 1) & mask) {
        std::size_t& slot = slots_[at];
        if (slot == kNoBatch) {
            slot = out.size();
            RenderBatch b;
            b.mesh = r.mesh;
            if (byMaterial)
                b.material = r.material;
            b.emissive = key.emissive;
            b.mirrored = item.mirrored;
            // Taken from the batch's first item; in a material batch the others share the material
            // and hence the opacity.
            b.opacity = item.opacity;
            out.push_back(std::move(b));
            return slot;
        }
        // The table stores only indices, so the key is rebuilt from the batch itself to tell a
        // match from a collision.
        const RenderBatch& b = out[slot];
        const BatchKey there{b.mesh.get(), b.material.get(), b.emissive, b.mirrored};
        if (there == key)
            return slot;
    }
}

void RenderQueue::Group(const std::vector<const Item*>& items, bool byMaterial,
                        std::vector<RenderBatch>& out) {
    // The table stays at most half full: every item may start a batch of its own.
    std::size_t size = 16;
    // For 20 items the size grows from 16 to 32 to 64, the first power of two not below 40.
    while (size < items.size() * 2)
        size *= 2;
    // The slots hold indices into one output list, so they must be reset for each call.
    slots_.assign(size, kNoBatch);
    const std::size_t first = out.size();
    batchOf_.clear();
    for (const Item* item : items)
        batchOf_.push_back(BatchFor(*item, byMaterial, out));
    // Each batch's instances lie together, its members in the order they came.
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].instanceCount = 0;
    for (std::size_t b : batchOf_)
        ++out[b].instanceCount;
    // A counting sort: items in batches 0, 1, 0 give counts 2 and 1 and starts 0 and 2, so the
    // items land at offsets 0, 2 and 1. Starting from the current array size keeps the ranges of
    // earlier groups intact.
    std::size_t next = instances_.size();
    for (std::size_t i = first; i < out.size(); ++i) {
        out[i].firstInstance = next;
        next += out[i].instanceCount;
    }
    instances_.resize(next);
    tints_.resize(next);
    filled_.assign(out.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        RenderBatch& b = out[batchOf_[i]];
        const std::size_t at = b.firstInstance + filled_[batchOf_[i]]++;
        instances_[at] = items[i]->model;
        tints_[at] = items[i]->tint;
    }
}

void RenderQueue::Clear() {
    items_.clear();
    opaque_.clear();
    emissive_.clear();
    transparent_.clear();
    shadowCasters_.clear();
    instances_.clear();
    tints_.clear();
    texts_.clear();
    particles_.clear();
    contactShadows_.clear();
    localLights_.clear();
    sky_ = nullptr;
    rendererCount_ = 0;
    culledCount_ = 0;
    if (localBounds_.size() > 4096)
        localBounds_.clear();  // meshes come and go with levels: forget the old ones
    // Inverted so that the first caster sets both ends; Sort replaces them if there is none.
    casterMin_ = Vec3(1e30f);
    casterMax_ = Vec3(-1e30f);
}

void RenderQueue::Gather(const World& world, const Culling* culling) {
    const uint32_t layers = culling ? culling->layerMask : 0xFFFFFFFFu;
    for (const auto& obj : world.objects()) {
        if (!Drawable(*obj))
            continue;
        // The range check keeps the shift defined; an object whose layer lies outside 0..31 is not
        // filtered by the mask.
        if (obj->layer() >= 0 && obj->layer() < 32 && !((layers >> obj->layer()) & 1u))
            continue;
        for (const auto& c : obj->components()) {
            if (!c->enabled())
                continue;
            const Component* component = c.get();
            if (const auto* r = dynamic_cast<const MeshRenderer*>(component)) {
                if (!r->mesh || r->mesh->indices.empty())
                    continue;
                const float opacity = Opacity(r->material.get());
                if (opacity <= kInvisible)
                    continue;
                Mat4 model = obj->transform().LocalToWorld();
                // Multiplied on the right, so the mesh is scaled in its own frame before the
                // object's transform applies.
                if (r->meshScale != Vec3(1.0f))
                    model = model * glm::scale(Mat4(1.0f), r->meshScale);
                // A negative determinant means an odd number of flipped axes, which reverses the
                // triangles' winding; two flipped axes cancel out.
                Item item{r,       model, opacity, glm::determinant(glm::mat3(model)) < 0.0f,
                          r->tint, {},    {}};
                Bounds(r->mesh, model, item.boundsMin, item.boundsMax);
                items_.push_back(item);
            } else if (const auto* t = dynamic_cast<const Text3D*>(component)) {
                if (!t->text.empty())
                    texts_.push_back(t);
            } else if (const auto* p = dynamic_cast<const ParticleSystem*>(component)) {
                if (!p->particles().empty())
                    particles_.push_back(p);
            } else if (const auto* s = dynamic_cast<const ContactShadow*>(component)) {
                if (s->strength > 0.0f)
                    contactShadows_.push_back(s);
            } else if (const auto* l = dynamic_cast<const LocalLight*>(component)) {
                if (l->lit() && l->range > 0.0f && l->intensity > 0.0f)
                    localLights_.push_back(l);
            } else if (const auto* k = dynamic_cast<const Sky*>(component)) {
                if (!sky_)
                    sky_ = k;
            }
        }
    }
}

void RenderQueue::Sort(const Vec3& viewer, const Culling* culling) {
    std::vector<const Item*>& lit = lit_;
    std::vector<const Item*>& glowing = glowing_;
    std::vector<const Item*>& casters = casters_;
    std::vector<std::pair<float, const Item*>>& sorted = sorted_;
    lit.clear();
    glowing.clear();
    casters.clear();
    sorted.clear();
    for (const Item& item : items_) {
        const MeshRenderer& r = *item.renderer;
        const Vec3 &lo = item.boundsMin, &hi = item.boundsMax;
        // Half-faded objects still darken the ground; nearly gone ones do not.
        const bool casts = r.castShadows && !r.emissive && item.opacity >= 0.5f &&
                           (!culling || (culling->shadows && ShadesTheView(*culling, lo, hi)));
        const bool seen =
            !r.shadowOnly && (!culling || !OutsideView(culling->viewProjection, lo, hi));
        // An object out of view that still casts is counted here and in rendererCount_ as well.
        if (!seen && !r.shadowOnly)
            ++culledCount_;
        if (!seen && !casts)
            continue;
        ++rendererCount_;
        // The lists are not exclusive: an item of opacity 0.7 can be both sorted as transparent
        // and listed as a caster.
        if (seen && item.opacity < kOpaque) {
            sorted.emplace_back(glm::length((lo + hi) * 0.5f - viewer), &item);
        } else if (seen) {
            (r.emissive ? glowing : lit).push_back(&item);
        }
        if (casts) {
            casters.push_back(&item);
            casterMin_ = glm::min(casterMin_, lo);
            casterMax_ = glm::max(casterMax_, hi);
        }
    }
    if (casters.empty()) {
        // A small inverted box still reads as min > max, without the huge start values.
        casterMin_ = Vec3(1.0f);
        casterMax_ = Vec3(-1.0f);
    }
}

void RenderQueue::BatchTransparent() {
    std::vector<std::pair<float, const Item*>>& sorted = sorted_;
    // Far to near; equal distances keep creation order (items_ is in creation order, so
    // the item's place in it breaks ties; std::stable_sort would take a buffer each frame).
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        // Both pointers lead into items_, so comparing them compares creation order.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [distance, item] : sorted) {
        const MeshRenderer& r = *item->renderer;
        // Only the last batch is a candidate. Items A, B, A make three batches, because joining
        // the two A's would draw one of them out of depth order.
        const bool same = !transparent_.empty() && transparent_.back().mesh == r.mesh &&
                          transparent_.back().material == r.material &&
                          transparent_.back().emissive == r.emissive &&
                          transparent_.back().mirrored == item->mirrored;
        if (!same) {
            RenderBatch b;
            b.mesh = r.mesh;
            b.material = r.material;
            b.emissive = r.emissive;
            b.mirrored = item->mirrored;
            b.opacity = item->opacity;
            // The items of a run arrive one after another, so appending keeps the range contiguous
            // without the counting that Group needs.
            b.firstInstance = instances_.size();
            // The distance of the run's first item, which is its farthest.
            b.distance = distance;
            transparent_.push_back(std::move(b));
        }
        ++transparent_.back().instanceCount;
        instances_.push_back(item->model);
        tints_.push_back(item->tint);
    }
}

void RenderQueue::Build(const World& world, const Vec3& viewer, const Culling* culling) {
    Clear();
    Gather(world, culling);
    Sort(viewer, culling);
    Group(lit_, true, opaque_);
    Group(glowing_, true, emissive_);
    Group(casters_, false, shadowCasters_);
    BatchTransparent();
}

}  // namespace engine
