#pragma once
// GPU copies of CPU assets (meshes, textures), keyed by the asset's address and checked
// against a weak reference, so a new asset that happens to reuse a freed address is never
// mistaken for the old one. A copy is remade when the asset's version changes, released
// at once when the asset is gone, and released when it was not used for a while. The GPU
// calls themselves are the caller's two functions, so the policy runs without a GPU.
//
//   GpuResourceCache<Texture, GLuint> cache(upload, release);
//   GLuint id = cache.Get(textureRef, textureRef->version(), frame);
//   cache.Collect(frame, 600);  // once per frame

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/assert.h"

namespace engine {

template <class Asset, class Handle>
class GpuResourceCache {
  public:
    using Upload = std::function<Handle(const Asset&)>;
    using Release = std::function<void(Handle&)>;

    GpuResourceCache(Upload upload, Release release)
        : upload_(std::move(upload)), release_(std::move(release)) {}
    ~GpuResourceCache() { Clear(); }
    GpuResourceCache(const GpuResourceCache&) = delete;
    GpuResourceCache& operator=(const GpuResourceCache&) = delete;

    // The GPU copy of `asset` (not null, asserted) at `version`, made or remade as needed;
    // marks it used in `frame`.
    Handle& Get(const std::shared_ptr<const Asset>& asset, uint64_t version, int64_t frame) {
        SPOTON_ASSERT(asset != nullptr, "no asset to upload");
        Entry& e = entries_[asset.get()];
        const bool same = e.uploaded && !e.asset.expired() && e.asset.lock() == asset;
        if (!same || e.version != version) {
            if (e.uploaded)
                release_(e.handle);
            e.handle = upload_(*asset);
            e.uploaded = true;
            e.asset = asset;
            e.version = version;
            ++uploads_;
        }
        e.lastUsed = frame;
        return e.handle;
    }

    // Releases the copies whose asset is gone and those unused for more than `idleFrames`.
    void Collect(int64_t frame, int64_t idleFrames) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.asset.expired() || frame - it->second.lastUsed > idleFrames) {
                release_(it->second.handle);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void Clear() {
        for (auto& [key, e] : entries_)
            release_(e.handle);
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    // Uploads made since the cache was created (remakes included).
    int64_t uploads() const { return uploads_; }

  private:
    struct Entry {
        std::weak_ptr<const Asset> asset;  // the asset this copy was made from
        Handle handle{};                   // the GPU object(s)
        uint64_t version = 0;              // the asset's version when uploaded
        int64_t lastUsed = 0;              // frame of the last Get
        bool uploaded = false;             // handle holds a GPU copy
    };
    Upload upload_;
    Release release_;
    std::unordered_map<const Asset*, Entry> entries_;
    int64_t uploads_ = 0;
};

}  // namespace engine
