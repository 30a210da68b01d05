#include "content/scenes/backdrop_orbit.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/camera/mouse_orbit.h"

namespace content {
namespace {

// Above the mounted win camera (depth 1), which stays on behind the panel.
constexpr float kBackdropDepth = 2.0f;
constexpr float kOrbitDistance = 8.5f;
constexpr float kSpinDegreesPerFrame = 0.4f;  // a turn in 15 s at 60 frames a second
constexpr float kPitch = 18.0f;

}  // namespace

void OrbitThePlayer::OnEnable() {
    auto* orbit = gameObject().GetComponent<game::MouseOrbit>();
    if (!orbit)
        return;
    orbit->target = gameObject().world().FindWithTag("Player");
}

void AddCompleteBackdrop(engine::GameObject& panel) {
    auto& camera = panel.scene().CreateObject("CompleteOrbitCamera", &panel.transform());
    camera.transform().SetLocalEulerAngles({kPitch, 0, 0});
    camera.AddComponent<engine::Camera>().depth = kBackdropDepth;
    auto& orbit = camera.AddComponent<game::MouseOrbit>();
    orbit.distance = kOrbitDistance;
    orbit.rotatespeed = kSpinDegreesPerFrame;
    camera.AddComponent<OrbitThePlayer>();
}

}  // namespace content
