#pragma once
// The kinds of obstacle a level may place, one row each (obstacle_kinds.cpp): the name a
// level file gives, the scene object's name, the size and colour a designer gets without
// giving any, how it is drawn, how it is hit, and what of it moves. The level reader, the
// level builder, the fuzz dictionary's test and the test that every kind is read, built
// with a collider and seen by the autopilot all go by this table, so a new kind is a row
// here plus its mesh builder (content/look/obstacle_meshes.h).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace content {

// One solid box of an obstacle in the obstacle's own frame (y up from its base), metres.
struct ObstacleBox {
    engine::Vec3 size;
    engine::Vec3 centre;
};

// How a kind's mesh is made for a size. Meshes are shared by `key` and size, so every
// obstacle of one shape and size (the fence too, for standing boxes) is drawn as one batch.
struct ObstacleMesh {
    const char* key;
    engine::Mesh (*build)(const engine::Vec3& size);
    // The mesh is nothing but the kind's boxes: where they are one box standing on the
    // origin, the builder draws it as one unit box scaled to it, which every standing box of
    // a level shares (one batch for the walls, posts and panels of any size).
    bool justBoxes = false;
};

// The material an obstacle's colour is drawn with.
enum class ObstaclePaint {
    Plain,  // a plain colour
    Car,    // a car's paint: the colour under a clear coat that reflects the sky
};

// The part of a kind that opens and shuts the way (a barrier arm's boom, a sliding gate's
// panel): a child of the obstacle that a MovingObstacle (game/level/moving_obstacle.h)
// moves on the level's cycle, as a kinematic body.
struct ObstacleMotion {
    enum class How {
        Swing,  // turns `openDegrees` about its local Z axis, through its origin
        Slide,  // moves its own width (the obstacle's size x, and a hand) towards -X
    };
    How how;
    const char* partName;                                         // the part's object: "Boom"
    ObstacleMesh mesh;                                            // drawn in the part's own frame
    std::vector<ObstacleBox> (*boxes)(const engine::Vec3& size);  // what it is hit by
    // Where the part's frame stands in the obstacle's frame, for a size, metres.
    engine::Vec3 (*origin)(const engine::Vec3& size);
    float openDegrees = 0.0f;  // Swing: the turn when open
};

struct ObstacleKind {
    const char* name;          // in level files: "kind": "box"
    const char* objectName;    // the scene object, followed by the obstacle's index: "Box3"
    engine::Vec3 defaultSize;  // width (x), height (y), length (z), metres
    engine::Color defaultColor;
    ObstacleMesh mesh;
    // The boxes it is hit by, for a size; null: the convex hull of its drawn mesh.
    std::vector<ObstacleBox> (*boxes)(const engine::Vec3& size) = nullptr;
    ObstaclePaint paint = ObstaclePaint::Plain;
    // Drawn as a parked car of one of the six body styles and hit by the hulls of that body
    // (content/scenes/parked_car.h) instead of `mesh` and `boxes`, which are then the
    // plain outline of such a car (a body and a cabin within the size), for a quick look.
    bool carBody = false;
    // A soft shadow patch on the ground under it (a parked car's body stands clear of the
    // ground, so its own shadow alone would float).
    bool contactShadow = false;
    // What of it moves and how, in words; null: the whole obstacle stands still.
    const char* moves = nullptr;
    // The part that moves (see above); null: nothing does. A level gives such a kind
    // its cycle (level_data.h).
    const ObstacleMotion* motion = nullptr;
};

// Every kind, in the order levels and messages list them.
std::span<const ObstacleKind> ObstacleKinds();
// The kind a level file names, or null.
const ObstacleKind* FindObstacleKind(std::string_view name);
// The kinds' file names for messages: "box, wall, barrier, …".
std::string ObstacleKindNames();

}  // namespace content
