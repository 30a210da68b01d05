/*
 * Turns an obstacle's size into meshes and into lists of boxes with a size and a centre. The mesh
 * functions for the car, the posts and the boom take their boxes from the matching Parts function,
 * so a change to the dimensions there reaches both. The standing box computes its half-height lift
 * in each of its two functions, and the gate panel reuses them.
 */
#include "content/look/obstacle_meshes.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace content::look {

using engine::Vec3;

engine::Mesh StandingBoxMesh(const Vec3& size) {
    engine::Mesh mesh = engine::meshes::Box(size);
    for (auto& p : mesh.positions)
        p.y += size.y * 0.5f;
    return mesh;
}

std::vector<ObstacleBox> StandingBoxParts(const Vec3& size) {
    return {{size, {0, size.y * 0.5f, 0}}};
}

engine::Mesh ConeMesh(const Vec3& size) {
    return engine::meshes::Cone(size.x * 0.5f, size.x * 0.08f, size.y, 12);
}

std::vector<ObstacleBox> ParkedCarParts(const Vec3& size) {
    // The body clear of the ground and the cabin on it, the roof at the size's height.
    const float clearance = std::min(0.15f, size.y * 0.1f);
    // Body and cabin share the height above the clearance, 55 to 45. At a height of 1.5 the
    // clearance is 0.15, the body 0.7425 and the cabin 0.6075, which add up to 1.5 again.
    const Vec3 body(size.x, (size.y - clearance) * 0.55f, size.z);
    const Vec3 cabin(size.x * 0.86f, (size.y - clearance) * 0.45f, size.z * 0.5f);
    return {{body, {0, clearance + body.y * 0.5f, 0}},
            {cabin, {0, clearance + body.y + cabin.y * 0.5f, -size.z * 0.05f}}};
}

engine::Mesh ParkedCarMesh(const Vec3& size) {
    // Relies on the order of the list: body first, cabin second.
    const std::vector<ObstacleBox> parts = ParkedCarParts(size);
    const ObstacleBox& body = parts[0];
    const ObstacleBox& cabin = parts[1];
    engine::Mesh mesh = engine::meshes::Box(body.size);
    for (auto& p : mesh.positions)
        p.y += body.centre.y;
    mesh.Append(engine::meshes::Box(cabin.size), glm::translate(engine::Mat4(1.0f), cabin.centre));
    return mesh;
}

namespace {

// The boxes as one mesh.
engine::Mesh BoxesMesh(const std::vector<ObstacleBox>& boxes) {
    engine::Mesh mesh;
    for (const ObstacleBox& b : boxes)
        mesh.Append(engine::meshes::Box(b.size), glm::translate(engine::Mat4(1.0f), b.centre));
    return mesh;
}

constexpr float kPostSide = 0.3f;  // square posts, metres

}  // namespace

std::vector<ObstacleBox> ArmPostParts(const Vec3& size) {
    // The post ends 0.15 above the pivot's height.
    const float h = size.y + 0.15f;
    return {{{kPostSide, h, kPostSide}, {0, h * 0.5f, 0}}};
}

engine::Mesh ArmPostMesh(const Vec3& size) {
    return BoxesMesh(ArmPostParts(size));
}

std::vector<ObstacleBox> BoomParts(const Vec3& size) {
    // Centred half its length along X, so the pivot end lies at x = 0, where the arm turns.
    return {{{size.x, size.z, size.z}, {size.x * 0.5f, 0, 0}}};
}

engine::Mesh BoomMesh(const Vec3& size) {
    return BoxesMesh(BoomParts(size));
}

std::vector<ObstacleBox> GatePostParts(const Vec3& size) {
    const float h = size.y + 0.2f;
    // The post's inner face meets the edge of the opening: for a width of 4 it is centred at 2.15
    // and spans 2.0 to 2.3.
    return {{{kPostSide, h, kPostSide}, {size.x * 0.5f + kPostSide * 0.5f, h * 0.5f, 0}}};
}

engine::Mesh GatePostMesh(const Vec3& size) {
    return BoxesMesh(GatePostParts(size));
}

std::vector<ObstacleBox> GatePanelParts(const Vec3& size) {
    return StandingBoxParts(size);
}

engine::Mesh GatePanelMesh(const Vec3& size) {
    return StandingBoxMesh(size);
}

}  // namespace content::look
