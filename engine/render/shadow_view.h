#pragma once
// Where the sun's shadow map looks: an orthographic view along the light that holds the
// part of the camera's view nearer than the shadow distance (a sphere round that slice
// of the view, so the map keeps its size however the camera turns), with the depth range
// stretched towards the light to take in every shadow caster in between. The sphere's
// centre is snapped to whole texels so shadow edges do not crawl as the camera glides.

#include "engine/core/math.h"

namespace engine {

class Camera;

struct ShadowView {
    // World to the shadow map's clip space (x, y, z each −1..1 inside the map).
    Mat4 viewProjection{1.0f};
    // Metres per shadow-map texel across the map.
    float texelSize = 0.0f;
    // The sphere round the camera's near view that the map covers, world metres.
    Vec3 centre{0.0f};
    float radius = 0.0f;

    // Fits the map for `camera` and the unit light direction `lightDirection` (the way
    // the light travels). `distance`: metres of the camera's view to cover; `mapSize`: edge
    // of the map, texels; casterMin/casterMax: world bounds of the shadow casters (ignored
    // when min > max).
    static ShadowView Fit(const Camera& camera, const Vec3& lightDirection, float distance,
                          int mapSize, const Vec3& casterMin, const Vec3& casterMax);
};

}  // namespace engine
