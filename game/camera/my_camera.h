#pragma once
// The scene camera: owns the orbit (CamRotation) and the picker (Rays), drives them from
// the loops their `Frame` fields name, turns the view while the player drags on the
// camera's own collider, and fades out the obstacle that blocks its view.
//
// The obstacle probe ("check", a repeating delayed call: first after 1 s, then every
// RaysCaster.refreshrate seconds) casts straight ahead from the camera. An object tagged
// "obstacle" that it hits becomes the tracked obstacle; every frame after all updates the
// tracked obstacle's own material instance (its mesh renderer's, engine/render, and those
// of the parts drawn for it on children without a collider of their own) has its
// float "_Transparency" eased towards 0 while the last probe hit it and back towards 1
// once it did not, at a rate of 2 per second. Only one obstacle is tracked: the one found
// before keeps the value it had.
//
// Per loop, the orbit steps first, then the picker, each only in the loop it names:
//   OnUpdate       Frame PerFrame
//   OnLateUpdate   the fade first, then Frame AfterFrame
//   OnPhysicsStep  Frame PerPhysicsStep (the default of both)
//
// Drags: put a collider on the camera's object (a trigger in front of the lens catches
// every press on the view without blocking the picker's or the probe's rays); the
// pointer's drag on it (engine/pointer) sets Rotation.drag, the release clears it.
// SetCanDrag does the same for controls bound to it.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/pointer/pointer_drag_handler.h"
#include "game/camera/cam_rotation.h"
#include "game/camera/rays.h"

namespace game {

class MyCamera : public engine::Component, public engine::PointerDragHandler {
  public:
    // Name of the material float the fade writes.
    static constexpr std::string_view kTransparency = "_Transparency";
    // Tag of the objects the fade applies to.
    static constexpr std::string_view kObstacleTag = "obstacle";

    // --- fields, in declaration order
    CamRotation Rotation;  // scene: the orbit's values; owned
    Rays RaysCaster;       // scene: the picker's values and the probe period; owned

    // The object the last probe hit, or none after a probe that hit nothing.
    engine::GameObject* probed() const { return hit.get(); }
    // The obstacle being faded, or none before the first one was found.
    engine::GameObject* trackedObstacle() const { return obstacle.get(); }

    // The obstacle probe (the repeating delayed call "check").
    void check();
    // Rotation.drag ← state.
    void SetCanDrag(bool state) { Rotation.drag = state; }

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnPhysicsStep() override;
    // engine::PointerDragHandler
    void OnPointerDrag(engine::Vec2 deltaPixels) override;
    void OnPointerUp() override;

  private:
    void Dispatch(everyFrameOptions loop);
    void Fade();

    engine::Ref<engine::GameObject> hit;       // see probed()
    engine::Ref<engine::GameObject> obstacle;  // see trackedObstacle(); never cleared
};

}  // namespace game
