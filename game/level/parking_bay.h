#pragma once
// The painted bay round a level's finish trigger (on the finish object): where the car
// is meant to stand, and the glowing target drawn on the ground over it. Data set by the
// level's set-up, plus the geometry the bay guide and the console ask for: how much of
// the car's footprint lies inside the bay, and how far the car still is from the finish.
//
// Frames: the bay and the trigger are laid out in the finish object's frame (x right,
// z along the bay, metres); the car's footprint is the ground outline (x, z) of the box
// colliders of its tree, in the car root's frame.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/core/math.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ParkingBay : public engine::Component {
  public:
    // Bay width (x) and length (z), metres. Default 3 x 5.6.
    engine::Vec2 size{3.0f, 5.6f};
    // The bay's centre in the finish object's frame (x, z), metres. Default (0, 0).
    engine::Vec2 centre{0.0f, 0.0f};
    // The finish trigger's box: width (x), length (z), metres, centred on the object.
    engine::Vec2 triggerSize{1.0f, 1.0f};
    // Height of the ground under the bay in the finish object's frame, metres (the
    // trigger stands on the ground, so minus half its height). Default -0.6.
    float groundY = -0.6f;
    // The glowing target on the ground (drawn with a material of its own, which the bay
    // guide tints). Optional.
    engine::Ref<engine::MeshRenderer> Target;

    // The ground outline of a car: the (x, z) bounds of its box colliders in its own
    // frame, metres (see VehicleFootprint). The colliders do not move against the car's
    // root while it drives, so a caller may measure it once per car and keep it.
    struct Footprint {
        bool valid = false;  // false: no box collider (every measure below is 0)
        engine::Vec2 min{0.0f}, max{0.0f};
    };
    static Footprint FootprintOf(const engine::GameObject& vehicle);

    // 0..1: the share of the car's footprint that lies inside the bay (0 with no car or
    // a car without box colliders).
    float ShareOf(const engine::GameObject& vehicle) const;
    float ShareOf(const engine::Transform& car, const Footprint& footprint) const;

    // Where the finish trigger lies along the car's own length. Ahead > 0: the car must
    // move forwards `distance` metres (bumper to the trigger's near edge) to reach it;
    // ahead < 0: backwards; 0: the trigger already spans some of the car's length.
    struct Reach {
        int ahead = 0;
        float distance = 0.0f;  // metres, >= 0
    };
    Reach ReachOf(const engine::GameObject& vehicle) const;
    Reach ReachOf(const engine::Transform& car, const Footprint& footprint) const;

    // The bay's centre on the ground, world frame.
    engine::Vec3 WorldCentre() const;
};

// The ground outline of a vehicle: the (x, z) bounds of every box collider in its tree,
// in the root's frame, metres. False when it has none.
bool VehicleFootprint(const engine::GameObject& vehicle, engine::Vec2& min, engine::Vec2& max);

// Area of the overlap of two convex quadrilaterals given corner by corner in the same
// order of turn (x, z), square metres.
float QuadOverlapArea(const engine::Vec2 (&a)[4], const engine::Vec2 (&b)[4]);

}  // namespace game
