// The occlusion the shape builders bake into vertex colours: a shape standing on the
// ground is darker at its foot than at its top, the shade stays within half a metre of the
// ground however tall the shape is, flat shapes and the tops stay fully lit, and appending
// meshes keeps one colour per vertex.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh.h"

namespace {

using engine::Mesh;
using engine::Vec3;
namespace meshes = engine::meshes;

struct StandingCase {
    const char* name;
    Mesh mesh;
};

class Occlusion : public ::testing::TestWithParam<StandingCase> {};

TEST_P(Occlusion, TheFootIsDarkerThanTheTopAndTheShadeStaysLow) {
    const Mesh& m = GetParam().mesh;
    ASSERT_EQ(m.colors.size(), m.positions.size());
    const float bottom = m.BoundsMin().y, top = m.BoundsMax().y;
    const float reach = std::min(0.5f, 0.5f * (top - bottom));
    float darkestFoot = 1.0f;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const float light = m.colors[i].g;
        EXPECT_GE(light, 0.4f) << "vertex " << i << ": never black";
        EXPECT_LE(light, 1.0f);
        const float up = m.positions[i].y - bottom;
        if (up < 1e-4f)
            darkestFoot = std::min(darkestFoot, light);
        if (up >= reach - 1e-4f && m.normals[i].y >= 0.0f) {
            EXPECT_FLOAT_EQ(light, 1.0f) << "vertex " << i << " at " << up << " m";
        }
    }
    EXPECT_LT(darkestFoot, 0.7f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Occlusion,
    ::testing::Values(StandingCase{"LowBox", meshes::Box({2, 0.4f, 4})},
                      StandingCase{"TallBox", meshes::Box({0.6f, 4, 0.6f})},
                      StandingCase{"RoundedBox", meshes::RoundedBox({1.8f, 0.6f, 4}, 0.1f, 3)},
                      StandingCase{"TallRoundedBox", meshes::RoundedBox({1, 3, 1}, 0.2f, 2)},
                      StandingCase{"Cone", meshes::Cone(0.2f, 0.02f, 0.7f, 12)},
                      StandingCase{"Cylinder", meshes::Cylinder(0.5f, 2, 12)}),
    [](const auto& info) { return std::string(info.param.name); });

// A tall side is split at 0.5 m, so the shade does not spread up a 4 m pillar; its texture
// coordinates still run once over the whole face.
TEST(Occlusion, ATallSideGetsARowAtTheShadesReach) {
    const Mesh m = meshes::Box({1, 4, 1});
    int atReach = 0;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        if (std::abs(m.positions[i].y - (-2.0f + 0.5f)) < 1e-4f) {
            ++atReach;
            EXPECT_NEAR(m.uvs[i].y, 1.0f - 0.5f / 4.0f, 1e-5f);
        }
    }
    EXPECT_EQ(atReach, 4 * 2) << "two vertices on each of the four sides";
    EXPECT_EQ(meshes::Box({1, 1, 1}).indices.size(), 36u) << "a metre-high box is not split";
}

TEST(Occlusion, FlatShapesStayLitAndTheWheelsHubIsShaded) {
    const Mesh quad = meshes::Quad(2, 3);
    for (const engine::Color& c : quad.colors)
        EXPECT_FLOAT_EQ(c.g, 1.0f);
    const Mesh wheel = meshes::Wheel(0.3f, 0.22f, 18);
    ASSERT_EQ(wheel.colors.size(), wheel.positions.size());
    float hub = 1.0f, rim = 0.0f;
    for (std::size_t i = 0; i < wheel.positions.size(); ++i) {
        if (std::abs(wheel.normals[i].x) < 0.9f)
            continue;  // the tread
        const float r = std::hypot(wheel.positions[i].y, wheel.positions[i].z);
        (r < 0.01f ? hub : rim) =
            r < 0.01f ? std::min(hub, wheel.colors[i].g) : std::max(rim, wheel.colors[i].g);
    }
    EXPECT_LT(hub, rim);
}

TEST(Occlusion, AppendingKeepsAColourForEveryVertex) {
    Mesh plain;  // no colours of its own
    plain.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    plain.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    plain.indices = {0, 1, 2};
    Mesh m = plain;
    m.Append(meshes::Box({1, 0.5f, 1}), engine::Mat4(1.0f));
    ASSERT_EQ(m.colors.size(), m.positions.size());
    EXPECT_FLOAT_EQ(m.colors[0].g, 1.0f) << "white where the first mesh had none";
    Mesh n = meshes::Box({1, 0.5f, 1});
    n.Append(plain, engine::Mat4(1.0f));
    ASSERT_EQ(n.colors.size(), n.positions.size());
    EXPECT_FLOAT_EQ(n.colors.back().g, 1.0f) << "white for the appended mesh's vertices";
}

}  // namespace
