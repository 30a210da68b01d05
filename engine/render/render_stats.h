#pragma once
// What one drawn frame cost: counted by the renderer for the debug overlay and the
// benchmarks. Everything is per frame; the UI drawn after the scene is not included.

#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;            // every draw call of the frame (sky, shadows, scene, text)
    int shadowDrawCalls = 0;      // of drawCalls: into the shadow map
    int targetDrawCalls = 0;      // of drawCalls: cameras drawing into a picture
    int64_t triangles = 0;        // triangles submitted, all passes, instances counted
    int renderers = 0;            // mesh renderers drawn (visible and enabled)
    int batches = 0;              // instanced batches of the camera pass
    int particles = 0;            // particles drawn
    int glyphs = 0;               // 3D text glyphs drawn
    int localLights = 0;          // local lights that lit the frame (at most the renderer's max)
    int gpuMeshes = 0;            // meshes with a GPU copy (after the frame)
    int gpuTextures = 0;          // textures with a GPU copy (after the frame)
    int64_t gpuTextureBytes = 0;  // GPU memory of every texture the renderer holds:
                                  // copies with their mip levels, font atlas, shadow map,
                                  // the sky's cube map, the off-screen frame of
                                  // edge smoothing with its depth, the cameras'
                                  // pictures (after the frame)
    bool smoothedEdges = false;   // drawn off screen and smoothed (no multisampling)
};

}  // namespace engine
