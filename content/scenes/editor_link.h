#pragma once
// The editor's screen and the editor's model meet here: what the view reads of the draft
// and what its buttons and presses ask of it, in the view's own terms (kind indices of the
// obstacle-kind table, ground points (x, z) in metres, yaw in degrees about +Y).

#include <optional>
#include <string>

#include "content/data/level_data.h"
#include "content/scenes/editor_view.h"
#include "engine/core/math.h"

namespace engine {
class Engine;
}

namespace content::editor_link {

struct Lot {
    engine::Vec2 min{-10, -10}, max{10, 40};  // (x, z) metres
    LevelSetting setting = LevelSetting::City;
};
struct Obstacle {
    int kind = 0;  // index in ObstacleKinds()
    engine::Vec2 at{0.0f};
    float yaw = 0.0f;
    engine::Vec3 size{1.0f};
    engine::Color color{1, 1, 1, 1};
};
// Where a thing lies on the ground and how much of it (x across, z along).
struct Footprint {
    engine::Vec2 at{0.0f};
    float yaw = 0.0f;
    engine::Vec2 size{1.0f};
};
using Pick = EditorView::Pick;

Lot LotOf(engine::Engine& e);
int ObstacleCount(engine::Engine& e);
Obstacle ObstacleAt(engine::Engine& e, int index);
// The footprint of the obstacle `index`, the spawn, the bay or the finish; none when it is
// not placed.
std::optional<Footprint> FootprintOf(engine::Engine& e, Pick what, int index);
float YawOf(engine::Engine& e, Pick what, int index);
void SetYaw(engine::Engine& e, Pick what, int index, float yaw);
// Moves a thing; false when the model refused (outside the lot).
bool Move(engine::Engine& e, Pick what, int index, engine::Vec2 at, float yaw);
// Places an obstacle of kind `kind`; its index, or -1 when refused.
int Place(engine::Engine& e, int kind, engine::Vec2 at, float yaw);
void Remove(engine::Engine& e, int index);

void StartCheck(engine::Engine& e);
bool Checking(engine::Engine& e);
float CheckProgress(engine::Engine& e);  // 0..1
// The obstacle the last failed check names as in the way, or -1.
int BlockingObstacle(engine::Engine& e);
bool CanTestDrive(engine::Engine& e);
bool CanSave(engine::Engine& e);
void Save(engine::Engine& e, const std::string& name);
void New(engine::Engine& e);
void TestDrive(engine::Engine& e);
void BackToGarage(engine::Engine& e);
void NextSetting(engine::Engine& e);
std::string SettingTitle(engine::Engine& e);
// One line for the status band: a refusal or a save's outcome for a few seconds, else the
// check's progress or outcome, else `idle` (what the tool in hand does).
std::string StatusLine(engine::Engine& e, const std::string& idle);

}  // namespace content::editor_link
