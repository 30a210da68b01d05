#pragma once
// A driving level as data: the fenced lot, the finish bay, the obstacles, stage zones
// (turntables, lifts) and raised decks. Coordinates are metres in the level's frame: the
// vehicle starts at the origin facing +Z (the driving scene's spawn point), +X is right.
//
// File format (content/data/levels/levelNN.json):
//   title      string          the level's name, shown with the hint as the level starts
//   hint       string          how the level is meant to be solved: shown as the level
//                              starts and on the level-failed panel
//   par        whole seconds   the time star's par (5..900): a win at or under it earns
//                              the time star (game/level/star_rating.h). Set from the
//                              autopilot's slowest car: `levelcheck --par` suggests it
//   lot        {min:[x,z], max:[x,z]}   the fenced area; the fence is made of obstacles
//   finish     {position:[x,y,z], yaw:deg, size:[w,h,l], bay:[w,l], bayOffset:[x,z]}
//              the finish trigger (its centre and size) and the painted bay, whose centre
//              sits at bayOffset in the trigger's frame (default: on the trigger)
//   obstacles  [{kind, position, yaw?, size?, color?}]  kind: a name of the obstacle
//              kind table (box wall barrier pillar cone car arm gate, see
//              obstacle_kinds.h); size and colour default by kind. A kind that moves
//              (arm, gate) also takes its cycle: {closed?, move?, open?, offset?},
//              seconds (see MotionCycle)
//   stages     [{kind: turntable|lift, position, size, turn?:deg, rise?:m, seconds?}]
//   decks      [{position, size}]   raised driving surfaces (not obstacles)
//   ramps      [{position, yaw?, size, rise}]   slopes up onto a deck: the foot's middle
//              on the ground (position), the way up (yaw), width and length in plan
//              (size, metres) and the height climbed (rise, metres)
//   setting    string          where the lot is: city (default), supermarket, deck,
//                              harbour, night; it picks the ground, the light, the sky and
//                              the scenery beyond the fence (content/look/level_setting.h)
// Every level is made to be won with every vehicle of the game (tools/levelcheck).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/obstacle_kinds.h"
#include "engine/core/math.h"

namespace content {

// The open-and-shut cycle of an obstacle whose kind moves, seconds.
struct MotionCycle {
    float closed = 4.0f;  // held shut
    float move = 1.5f;    // opening, and again shutting
    float open = 6.0f;    // held open
    float offset = 0.0f;  // where in the cycle it stands as the level starts
};

struct ObstacleData {
    const ObstacleKind* kind = &ObstacleKinds().front();  // a row of the kind table
    engine::Vec3 position{0.0f};  // metres; y is the base (the obstacle stands on y)
    float yaw = 0.0f;             // degrees about +Y
    engine::Vec3 size{1.0f};      // width (x), height (y), length (z), metres
    engine::Color color{0.8f, 0.8f, 0.8f, 1.0f};
    MotionCycle cycle;  // kinds that move only
};

enum class StageKind { Turntable, Lift };

struct StageData {
    StageKind kind = StageKind::Turntable;
    engine::Vec3 position{0.0f};  // centre of the platform's top, metres
    engine::Vec3 size{6.0f, 0.2f, 6.0f};
    float turnDegrees = 90.0f;  // turntable: how far it turns once started
    float rise = 3.0f;          // lift: how far it rises, metres
    float seconds = 4.0f;       // how long the motion takes
};

struct RampData {
    engine::Vec3 position{0.0f};     // the middle of its foot, on the ground, metres
    float yaw = 0.0f;                // the way up, degrees about +Y (0: towards +Z)
    engine::Vec2 size{3.5f, 16.0f};  // width and length in plan, metres
    float rise = 2.5f;               // height climbed, metres
};

struct DeckData {
    engine::Vec3 position{0.0f};  // centre of the top surface, metres
    engine::Vec3 size{6.0f, 3.0f, 10.0f};
};

// Where a level's lot lies: what surrounds it and how it is lit. The scenery stands
// beyond the fence, so a setting never changes what the car can hit inside the lot.
enum class LevelSetting { City, Supermarket, Deck, Harbour, Night };
inline constexpr int kLevelSettingCount = 5;
// The setting's name as the level files write it ("city", "supermarket", ...).
const char* SettingName(LevelSetting setting);

struct LevelData {
    std::string file;    // the data file it came from
    uint64_t check = 0;  // of the file's bytes (a recorded run fits only this version)
    std::string title;
    std::string hint;
    int par = 60;                                   // seconds: the time star's par
    engine::Vec2 lotMin{-10, -10}, lotMax{10, 40};  // (x, z) metres
    engine::Vec3 finishPosition{0.0f};
    float finishYaw = 0.0f;
    engine::Vec3 finishSize{1.0f, 1.2f, 1.0f};  // the trigger; the car must reach it
    engine::Vec2 finishBay{3.0f, 5.6f};         // painted bay: width, length (m)
    engine::Vec2 finishBayOffset{0.0f, 0.0f};   // bay centre in the finish's frame (x, z)
    std::vector<ObstacleData> obstacles;
    std::vector<StageData> stages;
    std::vector<DeckData> decks;
    std::vector<RampData> ramps;
    LevelSetting setting = LevelSetting::City;
};

// The check of a level file's text (FNV-1a of its bytes): what a recorded run was driven on
// and what the level's made scenery belongs to.
uint64_t LevelTextCheck(std::string_view text);

// Parses and validates one level file; throws DataError naming the file and field.
LevelData ParseLevel(std::string_view text, const std::string& file);
// Every level under content/data/levels, in file-name order. The files are built into the
// program, so they are parsed once, on the first call; later calls return the same list.
// Throws DataError (on every call, when a file is invalid).
const std::vector<LevelData>& LoadAllLevels();

}  // namespace content
