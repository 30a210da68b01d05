#include "content/scenes/garage_camera.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/look/materials.h"
#include "content/scenes/vehicle_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/my_camera.h"

namespace content {
namespace {

using engine::Vec3;

// The press-catching trigger: a thin box just in front of the lens, wider than the view
// of any window shape.
constexpr Vec3 kDragSurfaceSize{2.4f, 1.4f, 0.05f};
constexpr Vec3 kDragSurfaceCentre{0.0f, 0.0f, 0.5f};

// Pillars: on a circle round the vehicle spot, inside the nearest orbit distance (7 m) and
// clear of the longest vehicle, a quarter turn apart and an eighth of a turn off the
// camera's starting bearing (yaw 143°), so the first view is clear.
constexpr int kPillarCount = 4;
constexpr float kPillarRadius = 4.6f;
constexpr float kFirstPillarYaw = 188.0f;
constexpr Vec3 kPillarSize{1.2f, 3.6f, 1.2f};

}  // namespace

void MakeShowroomCamera(engine::GameObject& camera) {
    if (!camera.GetComponent<engine::Camera>())
        camera.AddComponent<engine::Camera>();
    auto& surface = camera.AddComponent<engine::BoxCollider>(kDragSurfaceSize, kDragSurfaceCentre);
    surface.SetTrigger(true);

    auto& view = camera.AddComponent<game::MyCamera>();
    // Every frame rather than every physics step: no tap or drag frame is skipped.
    view.Rotation.Frame = game::everyFrameOptions::PerFrame;
    view.RaysCaster.Frame = game::everyFrameOptions::PerFrame;
    view.RaysCaster.layer = kVehicleLayer;
}

void AimShowroomCamera(engine::GameObject& camera, engine::GameObject& vehicle) {
    auto* view = camera.GetComponent<game::MyCamera>();
    if (!view || view->Rotation.targetObject.get() == &vehicle)
        return;
    view->Rotation.targetObject = &vehicle;
    view->Rotation.Arrange = true;
}

void BuildShowroomPillars(engine::Scene& s) {
    const auto material = look::Shared(s.engine(), "ShowroomPillar", {0.72f, 0.70f, 0.66f, 1});
    material->SetFloat(game::MyCamera::kTransparency, 1.0f);
    const auto mesh = std::make_shared<const engine::Mesh>(engine::meshes::Box(kPillarSize));
    for (int i = 0; i < kPillarCount; ++i) {
        // The camera at yaw φ stands on the bearing −(sin φ, cos φ) from the spot.
        const float yaw = glm::radians(kFirstPillarYaw + 90.0f * float(i));
        auto& pillar = s.CreateObject("Pillar" + std::to_string(i));
        pillar.SetTag(std::string(game::MyCamera::kObstacleTag));
        pillar.transform().SetLocalPosition(
            {-kPillarRadius * std::sin(yaw), kPillarSize.y * 0.5f, -kPillarRadius * std::cos(yaw)});
        pillar.AddComponent<engine::BoxCollider>(kPillarSize);
        auto& look = pillar.AddComponent<engine::MeshRenderer>();
        look.mesh = mesh;
        look.material = material;
    }
}

}  // namespace content
