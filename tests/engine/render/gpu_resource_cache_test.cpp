// The policy of the GPU copies: made once, remade on a new version, released when the
// asset is gone or unused for a while. Fake upload and release functions stand in for GL.
#include "engine/render/gpu_resource_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace {

// Runs the cache on plain integers: an upload returns the next number from 1, so a handle tells
// which upload made it, and released lists the handles let go. Both callbacks capture this, so a
// FakeGpu must stay where it was built, and the fields they use are declared before the cache so
// that they outlive it.
struct FakeGpu {
    int next = 1;
    std::vector<int> released;
    engine::GpuResourceCache<engine::Texture, int> cache{
        [this](const engine::Texture&) { return next++; },
        [this](int& handle) { released.push_back(handle); }};
};

TEST(GpuResourceCache, UploadsOncePerVersion) {
    FakeGpu gpu;
    auto tex = std::make_shared<engine::Texture>("Decal", 4, 4);
    EXPECT_EQ(gpu.cache.Get(tex, tex->version(), 1), 1);
    EXPECT_EQ(gpu.cache.Get(tex, tex->version(), 2), 1) << "cached";
    tex->SetPixel(0, 0, engine::Color::Red());
    EXPECT_EQ(gpu.cache.Get(tex, tex->version(), 3), 2) << "a new version is uploaded again";
    EXPECT_EQ(gpu.released, std::vector<int>{1}) << "and the old copy let go";
    EXPECT_EQ(gpu.cache.uploads(), 2);
}

TEST(GpuResourceCache, ReleasesCopiesOfAssetsThatAreGone) {
    FakeGpu gpu;
    auto kept = std::make_shared<engine::Texture>("Kept", 2, 2);
    auto gone = std::make_shared<engine::Texture>("Gone", 2, 2);
    gpu.cache.Get(kept, 1, 1);
    gpu.cache.Get(gone, 1, 1);
    gone.reset();
    // One frame after the last use the 600-frame limit cannot apply, so handle 2 goes because
    // reset() dropped the last owner.
    gpu.cache.Collect(2, 600);
    EXPECT_EQ(gpu.released, std::vector<int>{2});
    EXPECT_EQ(gpu.cache.size(), 1u);
}

TEST(GpuResourceCache, ReleasesCopiesUnusedForAWhile) {
    FakeGpu gpu;
    auto often = std::make_shared<engine::Texture>("Often", 2, 2);
    auto once = std::make_shared<engine::Texture>("Once", 2, 2);
    gpu.cache.Get(once, 1, 1);
    // Handle 1 belongs to once, last used in frame 1; often is used in each frame and keeps handle
    // 2.
    for (int64_t frame = 1; frame <= 700; ++frame) {
        gpu.cache.Get(often, 1, frame);
        gpu.cache.Collect(frame, 600);
    }
    EXPECT_EQ(gpu.released, std::vector<int>{1}) << "the texture drawn once went after 600 frames";
    EXPECT_EQ(gpu.cache.Get(once, 1, 701), 3) << "and comes back on its next use";
}

}  // namespace
