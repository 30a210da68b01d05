/*
 * Keeps one constant table of obstacle kinds and gives out the whole of it, one row found by name,
 * or the names joined for a message. The rows hold function pointers rather than shapes: meshes,
 * hit boxes and part origins are worked out when those functions are called with a size.
 */
#include "content/data/obstacle_kinds.h"

#include "content/look/obstacle_meshes.h"

namespace content {
namespace {

// Default sizes and colours are what a designer gets without giving a size or a colour.
constexpr ObstacleMesh kStandingBox{"StandingBox", look::StandingBoxMesh, true};

// The origin is the pivot at the top of the post. The arm's default size {4.0, 1.0, 0.12} puts it
// at (0, 1, 0), and the boom turns 85 degrees about that point.
const ObstacleMotion kBoom{
    .how = ObstacleMotion::How::Swing,
    .partName = "Boom",
    .mesh = {"Boom", look::BoomMesh, true},
    .boxes = look::BoomParts,
    .origin = [](const engine::Vec3& size) { return engine::Vec3(0, size.y, 0); },
    .openDegrees = 85.0f};
// The origin ignores the size, so the shut panel's frame coincides with the obstacle's own.
const ObstacleMotion kPanel{.how = ObstacleMotion::How::Slide,
                            .partName = "Panel",
                            .mesh = {"GatePanel", look::GatePanelMesh, true},
                            .boxes = look::GatePanelParts,
                            .origin = [](const engine::Vec3&) { return engine::Vec3(0.0f); }};

// Designated initialisers must follow the order of the fields in ObstacleKind. Names must differ,
// since a lookup stops at the first match.
const ObstacleKind kKinds[] = {
    {.name = "box",
     .objectName = "Box",
     .defaultSize = {1.0f, 1.0f, 1.0f},
     .defaultColor = {0.62f, 0.45f, 0.28f, 1},
     .mesh = kStandingBox,
     .boxes = look::StandingBoxParts},
    {.name = "wall",
     .objectName = "Wall",
     .defaultSize = {0.3f, 1.2f, 10.0f},
     .defaultColor = {0.55f, 0.56f, 0.58f, 1},
     .mesh = kStandingBox,
     .boxes = look::StandingBoxParts},
    {.name = "barrier",
     .objectName = "Barrier",
     .defaultSize = {2.0f, 0.9f, 0.4f},
     .defaultColor = {0.90f, 0.25f, 0.20f, 1},
     .mesh = kStandingBox,
     .boxes = look::StandingBoxParts},
    {.name = "pillar",
     .objectName = "Pillar",
     .defaultSize = {0.6f, 3.0f, 0.6f},
     .defaultColor = {0.70f, 0.70f, 0.72f, 1},
     .mesh = kStandingBox,
     .boxes = look::StandingBoxParts},
    {.name = "cone",
     .objectName = "Cone",
     .defaultSize = {0.4f, 0.7f, 0.4f},
     .defaultColor = {1.00f, 0.45f, 0.05f, 1},
     .mesh = {"Cone", look::ConeMesh}},
    {.name = "car",
     .objectName = "Car",
     .defaultSize = {1.8f, 1.45f, 4.3f},
     .defaultColor = {0.25f, 0.35f, 0.60f, 1},
     .mesh = {"ParkedCar", look::ParkedCarMesh},
     .boxes = look::ParkedCarParts,
     .paint = ObstaclePaint::Car,
     .carBody = true,
     .contactShadow = true},
    // size: the boom's length, the pivot's height, the boom's thickness.
    {.name = "arm",
     .objectName = "Arm",
     .defaultSize = {4.0f, 1.0f, 0.12f},
     .defaultColor = {0.92f, 0.20f, 0.16f, 1},
     .mesh = {"ArmPost", look::ArmPostMesh, true},
     .boxes = look::ArmPostParts,
     .moves = "the boom swings up about the top of its post, and down again",
     .motion = &kBoom},
    // size: the panel's width across the way, its height, its thickness.
    {.name = "gate",
     .objectName = "Gate",
     .defaultSize = {4.0f, 1.3f, 0.2f},
     .defaultColor = {0.86f, 0.66f, 0.12f, 1},
     .mesh = {"GatePost", look::GatePostMesh, true},
     .boxes = look::GatePostParts,
     .moves = "the panel rolls its own width aside, away from its post, and back",
     .motion = &kPanel},
};

}  // namespace

std::span<const ObstacleKind> ObstacleKinds() {
    return kKinds;
}

// Compares whole names with case: "wall" finds its row, while "Wall" and an empty name give null.
// The pointer leads into the static table, so the caller must not free it.
const ObstacleKind* FindObstacleKind(std::string_view name) {
    for (const ObstacleKind& k : kKinds)
        if (name == k.name)
            return &k;
    return nullptr;
}

std::string ObstacleKindNames() {
    std::string names;
    // The separator goes before a name, and only once something is there: "box" is added bare,
    // then ", wall", so no comma trails.
    for (const ObstacleKind& k : kKinds)
        names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

}  // namespace content
