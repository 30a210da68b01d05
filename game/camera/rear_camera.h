#pragma once
// The reversing camera: while the player's car is in reverse gear (DrivingView::
// reverseView), a camera on its tail films the ground behind it into a picture that the
// HUD shows in a corner, with guide lines drawn on that ground:
//   - fixed lines: the car's width straight back from the tail, crossed at 0.5 m (red),
//     1 m (amber) and 2 m (green) behind it;
//   - the predicted path: where the two rear wheel tracks (the track width apart, from the
//     tail) go over the next `pathLength` metres of backing at the steering angle the
//     wheels have now, bending as it turns (the car turns about a point on its rear axle
//     line, wheelbase / tan(steering angle) to the side).
// The lines are scene objects on `guideLayer`, which only the rear camera draws (the
// driving camera leaves that layer out), so they sit on the very ground the picture shows.
//
// Each frame after all updates (OnLateUpdate): shows or hides the picture, the lens and the
// lines with reverseView; while shown, puts the lens on the car's tail (`mountHeight` of the
// car's height up, tipped `mountPitch` down, looking back) and the lines under the car
// (level, at the car's ground), the path redrawn for the steering angle. The car's size
// (its box, vehicle_bounds.h) and wheel geometry (its VehicleController's wheels) are
// measured once per car; the fixed lines are built then. Moving the lines costs no
// allocation: each path segment is a kept object of one shared quad, placed and stretched.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class VehicleController;
}

namespace game {

class DrivingView;

// A car's size for the guides, metres in its root's frame (+Z forward, +X right).
struct ReverseGeometry {
    float halfWidth = 0.9f;    // half the body's width
    float tailZ = -2.1f;       // the rear end of the body
    float height = 1.4f;       // the top of the body above the root
    float halfTrack = 0.8f;    // half the distance between the rear wheels
    float rearAxleZ = -1.35f;  // the rear axle
    float wheelbase = 2.7f;    // between the axles
};

// Where the two rear tracks go backing `length` metres (measured at the rear axle's
// middle) with the steered wheels at `steerDegrees` (> 0 right): `points` + 1 points each,
// car frame on the ground (y 0), starting at the tail, ±halfTrack to the side.
void PredictReversePath(const ReverseGeometry& car, float steerDegrees, float length, int points,
                        engine::Vec3* left, engine::Vec3* right);

class RearCamera : public engine::Component {
  public:
    // Path segments per side.
    static constexpr int kPathSegments = 12;
    // The fixed lines' distances behind the tail, metres.
    static constexpr std::array<float, 3> kMarks{0.5f, 1.0f, 2.0f};

    // --- fields
    engine::Ref<DrivingView> Views;           // scene: when to show (reverseView)
    engine::Ref<engine::GameObject> Lens;     // scene: an engine::Camera with a targetTexture
    engine::Ref<engine::GameObject> Picture;  // scene: the HUD's frame showing that texture
    engine::Ref<engine::GameObject> Guides;   // scene: an empty object; the lines go under it
    // scene: unlit material of the lines; its texture holds the lines' colours, read at
    // these u coordinates (v 0.5).
    engine::MaterialRef GuideMaterial;
    float redU = 0.125f, amberU = 0.375f, greenU = 0.625f, pathU = 0.875f;
    int guideLayer = 0;  // scene: the layer only the rear camera draws
    // The lens: its height on the tail as a share of the car's height, and how far it
    // looks down, degrees. Defaults 0.6 and 40.
    float mountHeight = 0.6f;
    float mountPitch = 40.0f;
    // The predicted path's length, metres of backing. Default 3.
    float pathLength = 3.0f;
    // Width of the lines, metres. Default 0.06.
    float lineWidth = 0.06f;
    // Height of the lines over the car's ground, metres. Default 0.03.
    float lineLift = 0.03f;

    // The picture, the lens and the lines are on show.
    bool shown() const { return shown_; }
    // The car last measured (for tests), and its size.
    const ReverseGeometry& geometry() const { return geometry_; }
    // The path segments now: kPathSegments per side, left first (for tests).
    const std::vector<engine::Ref<engine::GameObject>>& pathSegments() const { return path_; }

    void OnStart() override;
    void OnLateUpdate() override;

  private:
    void Show(bool on);
    void Measure(engine::VehicleController& car);
    void PlaceLens(const engine::VehicleController& car);
    void PlaceGuides(const engine::VehicleController& car);

    bool shown_ = false;
    ReverseGeometry geometry_;
    engine::Ref<engine::VehicleController> measured_;  // the car geometry_ is of
    engine::Ref<engine::GameObject> fixed_;            // the fixed lines' object
    std::vector<engine::Ref<engine::GameObject>> path_;
    engine::MeshRef pathMesh_;  // a 1 m quad, its texture coordinates on the path colour
};

}  // namespace game
