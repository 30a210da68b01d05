/*
 * Builds the orthographic matrix that maps world space into the sun's shadow map. The camera's
 * view, cut at the shadow distance, is enclosed in a sphere, so turning the camera leaves the
 * map's scale alone; the depth range is then stretched towards the light to take in the casters.
 */
#include "engine/render/shadow_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace engine {

ShadowView ShadowView::Fit(const Camera& camera, const Vec3& lightDirection, float distance,
                           int mapSize, const Vec3& casterMin, const Vec3& casterMax) {
    const Vec3 f = glm::normalize(lightDirection);
    // A nearly vertical light would make the cross product with world up vanish, so world X stands
    // in.
    const Vec3 helper = std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 r = glm::normalize(glm::cross(helper, f));
    const Vec3 u = glm::cross(f, r);

    // The camera's view from its near plane to `distance`, as eight corners.
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    const float farPlane = std::max(std::min(camera.farClipPlane, distance), nearPlane + 0.1f);
    const float t = std::tan(glm::radians(camera.verticalFieldOfView()) * 0.5f);
    const Vec3 eye = camera.transform().position();
    const Quat turn = camera.transform().rotation();
    Vec3 corners[8];
    Vec3 centre(0.0f);
    for (int i = 0; i < 8; ++i) {
        const float d = (i & 4) ? farPlane : nearPlane;
        // Bits of i pick side, height and depth: with t 0.5, aspect 2, no lens shift and d 10, x
        // is ±10 and y ±5.
        const Vec3 local((i & 1 ? 1.0f : -1.0f) * d * t * camera.aspect(),
                         ((i & 2 ? 1.0f : -1.0f) - camera.lensShift()) * d * t, d);
        corners[i] = eye + turn * local;
        centre += corners[i] / 8.0f;
    }
    float radius = 0.0f;
    for (const Vec3& c : corners)
        radius = std::max(radius, glm::length(c - centre));
    // Rounded up to 1/8 m so the map's scale does not flicker with rounding errors.
    radius = std::ceil(radius * 8.0f) / 8.0f;

    const float size = float(std::max(mapSize, 1));
    const float texel = 2.0f * radius / size;
    Vec3 lc(glm::dot(centre, r), glm::dot(centre, u), glm::dot(centre, f));
    // Moving in whole texels keeps shadow edges from crawling as the camera moves; radius 32 and
    // size 2048 give steps of 0.03125.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;

    float zNear = lc.z - radius, zFar = lc.z + radius;
    // An inverted box means no casters. Only zNear moves, since casters beyond the sphere cannot
    // shade it.
    if (casterMin.x <= casterMax.x) {
        for (int i = 0; i < 8; ++i) {
            const Vec3 c((i & 1) ? casterMax.x : casterMin.x, (i & 2) ? casterMax.y : casterMin.y,
                         (i & 4) ? casterMax.z : casterMin.z);
            zNear = std::min(zNear, glm::dot(c, f));
        }
    }
    zNear -= 1.0f;  // room for casters standing right at the edge

    // Rows: light right, light up, light direction; then scaled into −1..1.
    Mat4 m(0.0f);
    const float sz = 2.0f / (zFar - zNear);
    for (int k = 0; k < 3; ++k) {
        m[k][0] = r[k] / radius;
        m[k][1] = u[k] / radius;
        m[k][2] = f[k] * sz;
    }
    m[3][0] = -lc.x / radius;
    m[3][1] = -lc.y / radius;
    // Puts zNear at −1 and zFar at 1: for −11 and 9, sz is 0.1 and this offset 0.1.
    m[3][2] = -zNear * sz - 1.0f;
    m[3][3] = 1.0f;
    return {m, texel, centre, radius};
}

}  // namespace engine
