#pragma once
// Parked cars: the obstacles of the "car" kind wear the lofted bodies of the six cars
// (content/look/car_body.h), made at the obstacle's size with the proportions of the car of
// that body style (its wheelbase, track, wheels and ride height scaled to the size): the
// body shell with its doors shut, the glass with the lamps' lenses, four wheels. A parked
// car is hit by the hulls of what it draws: the lower body with its wheels (down to the
// ground), and the greenhouse, so it is hit where it is seen and spans the obstacle's size.
//
// Each level parks two body styles in turn, the styles moving on from level to level, so
// that the levels show all six; the meshes are made once per style and size in an engine
// and shared by every car that uses them (a batch per style, whatever the paints).

#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

// The body style of the `nth` car obstacle (0-based, in the level's order) of level `level`
// (0-based).
BodyStyle ParkedCarStyle(int level, int nth);

// Draws `obj` as a parked car of `style` spanning `size` (width, height, length; metres;
// standing on its origin, its nose towards +Z) painted `color`, with its colliders.
void BuildParkedCar(engine::GameObject& obj, BodyStyle style, const engine::Vec3& size,
                    const engine::Color& color);

// Makes the meshes of every parked car of `level` (index `index`) in `engine`, so that the
// level's first build finds them made.
void PrebuildParkedCars(engine::Engine& engine, const LevelData& level, int index);

}  // namespace content
