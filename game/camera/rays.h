#pragma once
// The scene camera's picker (MyCamera owns one): a tap or click on an accepted object
// makes it the orbit's new target, and the camera glides over to orbit it. Also the
// general ray cast that MyCamera's obstacle probe uses.
//
// A pick ray is built and cast only when a finger is on the screen or "Fire1" went down
// in the frame, from the scene's main camera (engine/render/camera.h) through the first
// finger, else the mouse. Without a PhysicsWorld service, or a main camera, nothing is
// cast.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/life_token.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/ray.h"
#include "game/camera/every_frame_options.h"

namespace engine {
class Transform;
}

namespace game {

class Rays {
  public:
    // Longest pick, metres.
    static constexpr float kPickDistance = 100.0f;

    // --- fields, in declaration order (the public ones are scene values)

    // The last pick ray (world frame). Default from the origin along +Z.
    engine::Ray ray;
    // The last hit record, shared by castray and Pick; cleared by a miss. Default empty.
    engine::RaycastHit hit;
    // Not read by the game. Default "".
    std::string EventToSend;
    // Layer a picked object must be on (see Accepts). Default 8.
    int32_t layer = 8;
    // Tag a picked object must carry (see Accepts). Default "Player".
    std::string Tag = "Player";
    // The object of the last hit; written, not read by the game. Default none.
    engine::Ref<engine::GameObject> hitted;
    // Period of MyCamera's obstacle probe, seconds (> 0). Default 1.
    float refreshrate = 1.0f;
    // Loop from which MyCamera calls Pick. Default PerPhysicsStep.
    everyFrameOptions Frame = everyFrameOptions::PerPhysicsStep;

    // --- operations

    // The first object along an unbounded ray from `position` along `direction` (world
    // frame; triggers are not hit), into `hit`. On a hit also sets `hitted`; on a miss
    // returns null and leaves `hitted` as it was.
    engine::GameObject* castray(engine::Engine& engine, const engine::Vec3& position,
                                const engine::Vec3& direction);
    // Tap/click retargeting of the MyCamera on `trans`'s object (which must carry one).
    void Pick(engine::Transform& trans);

    // Whether Pick takes `object`: tagged `Tag` with `layer` 0; on `layer` with `Tag`
    // empty; or tagged `Tag` and on `layer`. With both empty no object is taken.
    bool Accepts(const engine::GameObject& object) const;
};

}  // namespace game
