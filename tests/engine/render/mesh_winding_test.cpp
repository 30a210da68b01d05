// Every procedural mesh winds its triangles counter-clockwise seen from outside, in the
// left-handed world frame, so the renderer can cull back faces. In a left-handed frame the
// textbook cross product of two edges of such a triangle points inwards: against the
// normal.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh.h"

namespace {

using engine::Mesh;
using engine::Vec3;
namespace meshes = engine::meshes;

struct WindingCase {
    const char* name;
    Mesh mesh;
};

class Winding : public ::testing::TestWithParam<WindingCase> {};

TEST_P(Winding, IsCounterClockwiseFromOutside) {
    const Mesh& m = GetParam().mesh;
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_FALSE(m.indices.empty());
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
        const Vec3 a = m.positions[ia], b = m.positions[ib], c = m.positions[ic];
        const Vec3 n = m.normals[ia] + m.normals[ib] + m.normals[ic];
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3;
    }
}

// Seen from a camera outside the shape looking at its centre, faces towards the camera
// come out counter-clockwise on screen: checked for the top face from above, where the
// screen's right is +X and its up is +Z.
TEST(Winding, TheTopOfABoxIsCounterClockwiseSeenFromAbove) {
    const Mesh m = meshes::Box({2, 2, 2});
    int top = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        if (a.y < 0.99f || b.y < 0.99f || c.y < 0.99f)
            continue;
        ++top;
        const float signedArea = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        EXPECT_GT(signedArea, 0.0f) << "anticlockwise in (x right, z up) screen space";
    }
    EXPECT_EQ(top, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Winding,
    ::testing::Values(WindingCase{"Box", meshes::Box({1, 2, 3})},
                      WindingCase{"RoundedBox", meshes::RoundedBox({1.8f, 0.6f, 4}, 0.1f, 3)},
                      WindingCase{"TallRoundedBox", meshes::RoundedBox({1, 3, 1}, 0.2f, 2)},
                      WindingCase{"Cylinder", meshes::Cylinder(0.5f, 1, 12)},
                      WindingCase{"Cone", meshes::Cone(0.2f, 0.02f, 0.7f, 12)},
                      WindingCase{"Wheel", meshes::Wheel(0.3f, 0.22f, 18)},
                      WindingCase{"Quad", meshes::Quad(0.12f, 5.6f)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
