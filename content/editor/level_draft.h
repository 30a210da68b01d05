#pragma once
// A level as the player builds it in the editor: the fenced lot, where the car starts (the
// spawn), the bay it must park in with the finish at its head, the setting, the title and
// the obstacles. Everything is in the lot's own frame, seen from above: metres on x (right)
// and z (up the screen), yaws in degrees about +Y with 0 facing +Z and 90 facing +X.
//
// A draft becomes exactly the level data the built-in levels are made of (ToLevelData,
// level_data.h), and a level file reads back into a draft (FromJson, through the same
// validating reader as the built-in levels). Level data starts the car at its origin facing
// +Z, so the draft's layout is turned and moved round the spawn on the way; the lot stays
// square to the axes, which is why the spawn faces along one of the lot's sides (yaw 0, 90,
// 180 or 270).
//
// Every edit checks its limits and, when refused, changes nothing and returns the reason
// in words; a successful edit returns nothing and adds one to revision(). The limits:
//   - the lot is 8 to 80 m on each side;
//   - the spawn's space (kSpawnSpace round the spawn) and the bay lie inside the lot,
//     clear of each other and of every obstacle;
//   - an obstacle lies wholly inside the lot, clear of the spawn's space and the bay;
//   - at most kMaxObstacles obstacles; sizes as the level reader allows (over 1 cm, at
//     most kMaxObstacleSide a side).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/level_data.h"
#include "content/data/obstacle_kinds.h"
#include "engine/core/math.h"

namespace content {

// Where something stands on the lot and which way it faces: metres, degrees.
struct DraftPose {
    float x = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
};

struct DraftObstacle {
    const ObstacleKind* kind = &ObstacleKinds().front();  // a row of the kind table
    DraftPose pose;                                       // its centre on the ground
    engine::Vec3 size{1.0f};                              // width, height, length (metres)
    engine::Color color{0.8f, 0.8f, 0.8f, 1.0f};          // the kind's unless a level gave one
    MotionCycle cycle;                                    // kinds that move only
};

// What lies under a point of the lot (LevelDraft::PickAt).
struct DraftPick {
    enum class What { None, Spawn, Bay, Obstacle };
    What what = What::None;
    int obstacle = -1;  // What::Obstacle: its index
};

class LevelDraft {
  public:
    static constexpr int kMaxObstacles = 40;
    static constexpr float kMinLotSide = 8.0f;   // metres
    static constexpr float kMaxLotSide = 80.0f;  // metres
    static constexpr float kMaxObstacleSide = 40.0f;
    static constexpr std::size_t kMaxTitleLength = 40;  // bytes
    static constexpr std::size_t kMaxHintLength = 160;  // bytes
    // The space kept free round the spawn: width and length, metres (the longest car of
    // the game with room to spare).
    static constexpr engine::Vec2 kSpawnSpace{2.6f, 5.4f};
    // The bay's smallest and largest width and length, metres.
    static constexpr engine::Vec2 kMinBay{2.2f, 4.6f};
    static constexpr engine::Vec2 kMaxBay{8.0f, 12.0f};

    // A new draft: the lot (-10, -8) to (10, 32), the spawn at the origin facing +Z, a
    // 3.4 m x 6 m bay facing +Z at (0, 22), no obstacles, title "My level", city.
    LevelDraft();

    // --- what it holds
    const std::string& title() const { return title_; }
    // Shown with the title as the level starts and on the level-failed panel.
    const std::string& hint() const { return hint_; }
    LevelSetting setting() const { return setting_; }
    // The time star's par, whole seconds (the level files' `par`; set it from the autopilot's
    // slowest car with game::ParFromAutopilotTime). Default 60.
    int par() const { return par_; }
    void SetPar(int seconds) { par_ = std::clamp(seconds, 5, 900); }
    engine::Vec2 lotMin() const { return lotMin_; }  // (x, z)
    engine::Vec2 lotMax() const { return lotMax_; }
    const DraftPose& spawn() const { return spawn_; }
    const DraftPose& bay() const {
        return bay_;
    }                                                  // the bay's centre; yaw: the way a car
                                                       // parked in it faces
    engine::Vec2 baySize() const { return baySize_; }  // width, length
    // Where the finish stands along the bay, metres from its centre towards its head
    // (the end a parked car faces). Default 2.1 (at the head, as the built-in bays).
    float finishAlong() const { return finishAlong_; }
    const std::vector<DraftObstacle>& obstacles() const { return obstacles_; }
    // Adds one per successful edit (a way for a screen to know it must redraw).
    uint64_t revision() const { return revision_; }

    // --- edits (nothing: done; else the reason, and nothing changed)
    std::optional<std::string> SetTitle(std::string_view title);  // 1..40 bytes, printable
    std::optional<std::string> SetHint(std::string_view hint);    // 0..160 bytes, printable
    void SetSetting(LevelSetting setting);
    std::optional<std::string> SetLot(engine::Vec2 min, engine::Vec2 max);
    std::optional<std::string> SetSpawn(const DraftPose& pose);  // yaw 0, 90, 180 or 270
    std::optional<std::string> SetBay(const DraftPose& pose);
    std::optional<std::string> SetBaySize(engine::Vec2 size);
    std::optional<std::string> SetFinishAlong(float along);  // within the bay's length
    // Places an obstacle of the kind named as in level files ("cone", "car", ...); its size
    // is the kind's unless given. On success `*index` (when given) is its index.
    std::optional<std::string> Place(std::string_view kind, const DraftPose& pose,
                                     std::optional<engine::Vec3> size = std::nullopt,
                                     int* index = nullptr);
    std::optional<std::string> Move(int index, float x, float z);
    std::optional<std::string> Rotate(int index, float yaw);
    std::optional<std::string> Resize(int index, engine::Vec3 size);
    // Removes obstacle `index`; the ones after it move down one index.
    std::optional<std::string> Remove(int index);

    // What lies under the point (x, z): the obstacle drawn on top (the last placed) first,
    // then the bay, then the spawn's space.
    DraftPick PickAt(float x, float z) const;
    // The index of the obstacle under (x, z), the last placed first; -1: none.
    int ObstacleAt(float x, float z) const;
    // The index of the obstacle whose footprint lies nearest (x, z), metres to its edge;
    // -1 when there is none.
    int NearestObstacle(float x, float z) const;
    // Metres from (x, z) to the footprint of obstacle `index` (0 on or inside it).
    float DistanceTo(int index, float x, float z) const;

    // --- level data
    // The level as the driving scene, the level checker and the level files have it.
    LevelData ToLevelData() const;
    // The level file's text (the format of content/data/levels/*.json).
    std::string ToJson() const;
    // The same without the title, the hint and the par: what a check proves (the words
    // shown and the time star's par do not change whether the level can be won).
    std::string LayoutJson() const;
    // A draft of a level: throws DataError naming `level.file` when the level has what the
    // editor cannot place (stages, decks, ramps) or breaks the editor's limits.
    static LevelDraft FromLevelData(const LevelData& level);
    // Reads a level file through the level reader (ParseLevel) and then FromLevelData;
    // throws DataError naming `file` and the field.
    static LevelDraft FromJson(std::string_view text, const std::string& file);

  private:
    std::optional<std::string> Fits(const DraftObstacle& o, int ignore) const;
    void Changed() { ++revision_; }

    std::string title_ = "My level";
    std::string hint_ = "Park in the yellow bay.";
    engine::Vec3 finishSize_{1.0f, 1.2f, 0.6f};  // the trigger, kept from a level read in
    LevelSetting setting_ = LevelSetting::City;
    int par_ = 60;
    engine::Vec2 lotMin_{-10.0f, -8.0f}, lotMax_{10.0f, 32.0f};
    DraftPose spawn_{};
    DraftPose bay_{0.0f, 22.0f, 0.0f};
    engine::Vec2 baySize_{3.4f, 6.0f};
    float finishAlong_ = 2.1f;
    std::vector<DraftObstacle> obstacles_;
    uint64_t revision_ = 0;
};

// Checks a name for a saved level: 1 to 32 characters of letters, digits, '-' and '_',
// starting with a letter or digit. Nothing: fine; else why not. (A saved level is the
// file NAME.json in the player's levels folder, so a name can never form a path.)
std::optional<std::string> CheckLevelName(std::string_view name);

}  // namespace content
