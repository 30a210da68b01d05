#pragma once
// The spawned level as the autopilot sees it from above, read from the level's own
// collider components (never from its data file): the obstacles (tagged "obstacle": the
// parked cars, walls, cones and the fence, as built), the surfaces cars stand on (the
// ground, decks, stage platforms), the stage zones (turntables, lifts) and the finish
// trigger. Stages (a lift that rose) are read where they are now, so the map is read
// again before every plan. Obstacles that open and shut the way (moving_obstacle.h) are
// read apart: where they stand while the way is open (they block there) and all they
// sweep over their cycle (a drive may cross that only while the way stays open).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/life_token.h"
#include "game/autopilot/convex_footprint.h"
#include "game/autopilot/plan_pose.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CarModel;
class FinishPoint;
class MovingObstacle;
class Ramp;
class StageHit;

// Where `t` stands on the ground plane and which way it faces, as the autopilot plans.
PlanPose PoseOf(const engine::Transform& t);

class LevelMap {
  public:
    // A solid collider of the level.
    struct Shape {
        ConvexFootprint outline;  // plan outline and height band
        std::string name;         // the collider's object, for messages
    };
    // A stage zone: the trigger that starts its motion and the platform that moves.
    struct Stage {
        ConvexFootprint zone;                  // the trigger, where it is now
        PlanPose pose;                         // the zone's centre and heading now
        float turnRadians = 0.0f;              // heading change of the whole motion (turntable)
        float rise = 0.0f;                     // height change of the whole motion, metres (lift)
        float platformTop = 0.0f;              // top of the platform now, metres
        bool started = false;                  // its motion began (a car entered once)
        bool finished = false;                 // its motion is over
        engine::Ref<StageHit> trigger;         // the zone's component
        engine::Ref<engine::Animator> motion;  // the zone's animator
    };
    // The moving part of a barrier arm or a sliding gate (one per collider).
    struct Mover {
        ConvexFootprint open;   // where it stands while the way is open
        ConvexFootprint sweep;  // all it covers over its cycle (plan outline, height band)
        std::string name;       // the collider's object, for messages
        engine::Ref<MovingObstacle> motion;
    };
    // A slope up onto a deck.
    struct Ramp {
        PlanPose foot;           // the middle of its foot, facing the way up
        float footFloor = 0.0f;  // height of the floor it starts from, metres
        float topFloor = 0.0f;   // height it climbs to, metres
        float length = 0.0f;     // in plan, metres
        float width = 0.0f;      // metres
        std::string surface;     // its slope's object (a car driving up it stands on it)
    };
    // The finish trigger.
    struct Finish {
        ConvexFootprint trigger;  // plan outline and height band
        PlanPose pose;            // the trigger's centre and heading
        float halfWidth = 0.5f;   // across its heading, metres
        float halfLength = 0.3f;  // along its heading, metres
        // Where the painted bay's middle lies in the finish's own frame (right, ahead),
        // metres, when the level painted one.
        std::optional<engine::Vec2> bay;
        engine::Ref<FinishPoint> point;
    };

    // Reads the level under `levelRoot` (active objects only).
    static LevelMap Read(const engine::GameObject& levelRoot);

    const std::vector<Shape>& obstacles() const { return obstacles_; }
    const std::vector<Shape>& surfaces() const { return surfaces_; }
    const std::vector<Stage>& stages() const { return stages_; }
    const std::vector<Mover>& movers() const { return movers_; }
    const std::vector<Ramp>& ramps() const { return ramps_; }
    const std::optional<Finish>& finish() const { return finish_; }

    // Height of the surface a car at `point` stands on when its root is at height
    // `rootY`: the highest surface top under the point that is not far above the root.
    float FloorAt(engine::Vec2 point, float rootY) const;

    // Everything that blocks a car of `car` standing on the floor at `floor` metres:
    // obstacles and surfaces in its height band (moving parts where they stand while the
    // way is open), and the drop at every open edge of the floor it stands on. Stage zones on that
    // floor block too (driving into one hands the car to the stage), all but `openStage` (an index
    // into stages(), or -1).
    // A surface named `openSurface` does not block (a ramp the car is to drive up).
    std::vector<ConvexFootprint> BlockersOn(float floor, const CarModel& car, int openStage = -1,
                                            const std::string& openSurface = {}) const;
    // The movers (indices into movers()) whose sweep reaches into the height band of a
    // car of `car` standing on the floor at `floor` metres: the ways to be timed.
    std::vector<int> GatesOn(float floor, const CarModel& car) const;
    // The rectangle (min, max in X, Z) a car on `floor` may use: the floor's extent, cut
    // to the extent of `blockers` (the fence, the drops round a deck).
    std::pair<engine::Vec2, engine::Vec2> AreaOn(
        float floor, const std::vector<ConvexFootprint>& blockers) const;

    // Surfaces within this height of a floor count as that floor, metres.
    static constexpr float kFloorTolerance = 0.15f;

  private:
    bool IsFloor(const Shape& s, float floor) const;

    std::vector<Shape> obstacles_;
    std::vector<Shape> surfaces_;
    std::vector<Stage> stages_;
    std::vector<Mover> movers_;
    std::vector<Ramp> ramps_;
    std::optional<Finish> finish_;
};

}  // namespace game
