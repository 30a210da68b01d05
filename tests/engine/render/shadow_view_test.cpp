// The shadow map's view: it holds what the camera sees up to the shadow distance, and
// reaches back towards the sun for the casters in between.
#include "engine/render/shadow_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using engine::Vec3;

// Divides by w to get map coordinates: a point is inside the map when x, y and z each lie in
// -1..1, which is the range the tests check.
Vec3 InMap(const engine::ShadowView& v, const Vec3& p) {
    const engine::Vec4 c = v.viewProjection * engine::Vec4(p, 1.0f);
    return Vec3(c) / c.w;
}

// The world must be declared before the camera, whose initializer already creates an object in its
// scene. The light travels along `sun`, so `-sun` points towards the light.
struct Shadows : ::testing::Test {
    spoton_test::RenderWorld w;
    engine::Camera& camera = w.scene().CreateObject("Camera").AddComponent<engine::Camera>();
    const Vec3 sun = glm::normalize(Vec3(0.45f, -0.8f, 0.4f));
};

TEST_F(Shadows, TheNearViewFitsInTheMapHoweverTheCameraTurns) {
    const float distance = 45.0f;
    for (float yaw : {0.0f, 37.0f, 90.0f, 200.0f}) {
        camera.transform().SetLocalPose({3, 3.2f, -7.5f}, {14, yaw, 0});
        // A minimum of 1 with a maximum of -1 is an empty box, meaning no casters to reach back
        // for.
        const auto v = engine::ShadowView::Fit(camera, sun, distance, 2048, Vec3(1), Vec3(-1));
        for (float d : {camera.nearClipPlane, 10.0f, distance}) {
            for (const engine::Vec2 corner :
                 {engine::Vec2(0, 0), engine::Vec2(1, 1), engine::Vec2(0, 1), engine::Vec2(1, 0)}) {
                const engine::Ray r = camera.ViewportPointToRay(corner);
                // `d` is a depth along the camera's forward axis, so a slanted corner ray must go
                // further to reach it. At a cosine of 0.8, depth 10 lies 12.5 along the ray.
                const Vec3 p = r.GetPoint(d / glm::dot(r.direction, camera.transform().forward()));
                const Vec3 m = InMap(v, p);
                EXPECT_LE(std::abs(m.x), 1.001f) << "yaw " << yaw << " distance " << d;
                EXPECT_LE(std::abs(m.y), 1.001f) << "yaw " << yaw << " distance " << d;
                EXPECT_LE(std::abs(m.z), 1.001f) << "yaw " << yaw << " distance " << d;
            }
        }
        // glm indexes by column first, so this gathers the first row: map x units per world unit.
        // The map is 2 units wide, so a row length of 0.02 means a width of 100.
        const float rowLength = glm::length(
            Vec3(v.viewProjection[0][0], v.viewProjection[1][0], v.viewProjection[2][0]));
        EXPECT_NEAR(v.texelSize * 2048.0f, 2.0f / rowLength, 1e-3f)
            << "a texel is the map's width over its size";
    }
}

TEST_F(Shadows, ReachesBackForCastersBetweenTheSunAndTheView) {
    camera.transform().SetLocalPose({0, 3, -8}, {14, 0, 0});
    // A tall wall far up-sun of the view still shades the ground the camera sees.
    const Vec3 wallMin = -sun * 120.0f - Vec3(1), wallMax = -sun * 120.0f + Vec3(1);
    const auto v = engine::ShadowView::Fit(camera, sun, 45.0f, 2048, wallMin, wallMax);
    // Only the near side matters here: a caster with z below -1 would be cut off before it could
    // shade anything.
    EXPECT_GE(InMap(v, -sun * 120.0f).z, -1.0f);
    const auto without = engine::ShadowView::Fit(camera, sun, 45.0f, 2048, Vec3(1), Vec3(-1));
    EXPECT_LT(InMap(without, -sun * 120.0f).z, -1.0f) << "outside without the caster bounds";
}

TEST_F(Shadows, EdgesStayOnWholeTexelsAsTheCameraGlides) {
    camera.transform().SetLocalPose({0, 3, -8}, {14, 0, 0});
    const auto a = engine::ShadowView::Fit(camera, sun, 45.0f, 2048, Vec3(1), Vec3(-1));
    camera.transform().SetLocalPose({0.013f, 3, -7.991f}, {14, 0, 0});
    const auto b = engine::ShadowView::Fit(camera, sun, 45.0f, 2048, Vec3(1), Vec3(-1));
    // Whole-texel steps only mean something if both maps have the same scale, so a difference ends
    // the test here.
    ASSERT_FLOAT_EQ(a.texelSize, b.texelSize);
    // A fixed world point moves across the map by whole texels (or not at all).
    const float texelsX = (InMap(b, Vec3(0)).x - InMap(a, Vec3(0)).x) * 1024.0f;
    // Half of 2048 texels cover one map unit, hence the 1024. A shift of 0.001 would be 1.024
    // texels and fail, being 0.024 from a whole one.
    EXPECT_NEAR(texelsX, std::round(texelsX), 1e-2f);
}

}  // namespace
