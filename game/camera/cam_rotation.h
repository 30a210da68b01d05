#pragma once
// The orbit of the scene camera (MyCamera owns one): circles a target at a distance the
// player changes with the wheel (or the middle button with left Alt and left Ctrl held),
// turns round it while the player drags the view, drifts round it when left alone, and
// glides to its orbit pose after set-up, after a new target was picked and when orbiting
// is turned back on.
//
// It counts in calls, not in measured time: every per-call constant below (0.02 of
// "time", the drag and zoom gains) is fixed, whichever loop MyCamera calls it from
// (`Frame`); only the glide eases by the engine's smoothed frame time. Angles are in
// degrees, distances in metres. Reads the named axes of engine/input/axes.h; without an
// Axes service the player's input reads as none. Move allocates nothing.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "game/camera/every_frame_options.h"

namespace engine {
class Transform;
}

namespace game {

class CamRotation {
  public:
    // Name of the object made to orbit when there is no target and no "Player".
    static constexpr std::string_view kMadeUpTargetName = "Cam Target";

    // --- fields, in declaration order (the public ones are scene values)

    // The player is dragging the view; set and cleared by MyCamera. Default false.
    bool drag = false;
    // Orbiting is on; off, Move leaves the camera where it is. Default true.
    bool Enable = true;
    // The player's drag and zoom are read. Default true.
    bool GetInput = true;
    // Distance per axis at which a glide ends, metres. Default 0.5.
    float Optimizer = 0.5f;
    // Gliding: the camera eases into its orbit pose and ignores drags. Default true.
    bool Arrange = true;
    // Drift round the target while the player does not drag. Default true.
    bool idleRotation = true;
    // At set-up, the orbit angles come from the camera's orientation. Default true.
    bool useCurrentLoc = true;
    // Loop from which MyCamera calls Move. Default PerPhysicsStep.
    everyFrameOptions Frame = everyFrameOptions::PerPhysicsStep;
    // The object orbited. Default none (set-up finds one).
    engine::Ref<engine::GameObject> targetObject;
    // Subtracted from the orbit point, metres: the default lifts the camera 0.75 above
    // the point at the orbit distance. Default (0, -0.75, 0).
    engine::Vec3 targetOffset{0.0f, -0.75f, 0.0f};
    // Distance ahead of the camera at which a made-up target is put, metres. Default 8.
    float averageDistance = 8.0f;
    // x nearest, y farthest orbit distance, metres. Default (7, 12).
    engine::Vec2 DistanceMinMax{7.0f, 12.0f};
    // x lowest, y highest pitch, degrees. Default (-3, 25).
    engine::Vec2 YLimit{-3.0f, 25.0f};
    // x yaw gain, y pitch gain of a drag: 0.02 × this degrees per axis unit per call.
    // Default (200, 200).
    engine::Vec2 sensivety{200.0f, 200.0f};
    // Zoom gain. Default 40.
    int32_t zoomSpeed = 40;
    // Smoothing gain of the distance and of a drag's turn: 0.02 × this per call. Default 5.
    float zoomDampening = 5.0f;
    // Time without a drag before the drift starts, counted 0.02 per call. Default 1.
    float idleWait = 1.0f;
    // Drift gain: 0.001 × this degrees of yaw per call at full drift. Default 200.
    float idleSpeed = 200.0f;
    // The orbit angles now, degrees: x yaw, y pitch. Default (47, 10.4).
    engine::Vec2 RoationMinMax{47.0f, 10.4f};
    // Smoothed orbit distance, metres. Starts at 0.
    float currentDistance = 0.0f;
    // Orbit distance asked for, metres. Starts at 0.
    float desiredDistance = 0.0f;
    // The camera's rotation read at the start of the last turning step. Starts as identity.
    engine::Quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The rotation made from the orbit angles in the last turning step. Starts as identity.
    engine::Quat desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The orbit rotation last applied; places the camera. Set up by Begin.
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The orbit point the camera stands at or glides to, world frame, metres. Set up by Begin.
    engine::Vec3 position{0.0f};
    // Calls without a drag, 0.02 each. Starts at 0.
    float idleTimer = 0.0f;
    // The drift's ramp, 0..1. Starts at 0.
    float idleSmooth = 0.0f;

    // --- operations (`trans` is always the camera's own transform)

    // Set-up, once before the first frame: finds a target, takes the angles.
    void Begin(engine::Transform& trans);
    // One orbit step, from the loop `Frame` names.
    void Move(engine::Transform& trans);
    // The orbit step proper (Move calls it while Enable is on).
    void rotatearound(engine::Transform& trans);
    // The toggles and SetInput have no caller in the game: kept for binding to controls.
    void ToggleInput() { GetInput = !GetInput; }
    void ToggleEnable() { Enable = !Enable; }
    void SetInput(bool value) { GetInput = value; }
    void SetEnable(bool value) { Enable = value; }

    // `angle` below −360 gains 360, then above 360 loses 360; then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

  private:
    // The rotation from the orbit angles: pitch about the horizontal axis, then yaw about
    // the vertical one, no roll.
    engine::Quat OrbitRotation() const;
};

}  // namespace game
