// The editor's draft: its limits, and its way to level data and back through the reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/data/json_reader.h"
#include "content/data/level_data.h"
#include "content/editor/level_draft.h"

namespace {

using content::DraftPose;
using content::LevelDraft;

// Field by field, the level data both sides must agree on.
void ExpectSameLevel(const content::LevelData& a, const content::LevelData& b) {
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.hint, b.hint);
    EXPECT_EQ(a.setting, b.setting);
    EXPECT_EQ(a.lotMin, b.lotMin);
    EXPECT_EQ(a.lotMax, b.lotMax);
    // The finish is kept as the bay's centre and a distance along it: on a bay at an
    // angle that way and back may round off the last bit.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a.finishPosition[k], b.finishPosition[k], 1e-5f) << "finish " << k;
    EXPECT_EQ(a.finishYaw, b.finishYaw);
    EXPECT_EQ(a.finishSize, b.finishSize);
    EXPECT_EQ(a.finishBay, b.finishBay);
    EXPECT_EQ(a.finishBayOffset, b.finishBayOffset);
    ASSERT_EQ(a.obstacles.size(), b.obstacles.size());
    for (std::size_t i = 0; i < a.obstacles.size(); ++i) {
        SCOPED_TRACE("obstacle " + std::to_string(i));
        EXPECT_EQ(a.obstacles[i].kind, b.obstacles[i].kind);
        EXPECT_EQ(a.obstacles[i].position, b.obstacles[i].position);
        EXPECT_EQ(a.obstacles[i].yaw, b.obstacles[i].yaw);
        EXPECT_EQ(a.obstacles[i].size, b.obstacles[i].size);
        EXPECT_EQ(a.obstacles[i].color, b.obstacles[i].color);
        EXPECT_EQ(a.obstacles[i].cycle.open, b.obstacles[i].cycle.open);
    }
    EXPECT_TRUE(b.stages.empty() && b.decks.empty() && b.ramps.empty());
}

LevelDraft Sample() {
    LevelDraft d;
    EXPECT_FALSE(d.SetTitle("Tight squeeze"));
    EXPECT_FALSE(d.SetHint("Between the cars."));
    d.SetSetting(content::LevelSetting::Harbour);
    EXPECT_FALSE(d.Place("car", {-2.6f, 22.0f, 0.0f}));
    EXPECT_FALSE(d.Place("car", {2.6f, 22.0f, 0.0f}));
    EXPECT_FALSE(d.Place("wall", {0.0f, 28.0f, 90.0f}, engine::Vec3(0.3f, 1.2f, 8.0f)));
    EXPECT_FALSE(d.Place("cone", {-4.0f, 10.0f, 0.0f}));
    EXPECT_FALSE(d.Place("arm", {6.0f, 12.0f, 30.0f}));
    return d;
}

TEST(LevelDraft, RoundTripThroughTheLevelReader) {
    const LevelDraft d = Sample();
    const content::LevelData data = d.ToLevelData();
    EXPECT_EQ(data.obstacles.size(), 5u);
    // The file a save writes, read back by the reader every built-in level goes through.
    const std::string json = d.ToJson();
    const content::LevelData read = content::ParseLevel(json, "levels/mine.json");
    ExpectSameLevel(data, read);
    // And into a draft again: the same layout.
    const LevelDraft again = LevelDraft::FromJson(json, "levels/mine.json");
    EXPECT_EQ(again.ToJson(), json);
    ASSERT_EQ(again.obstacles().size(), d.obstacles().size());
    for (std::size_t i = 0; i < d.obstacles().size(); ++i) {
        EXPECT_EQ(again.obstacles()[i].kind, d.obstacles()[i].kind);
        EXPECT_EQ(again.obstacles()[i].pose.x, d.obstacles()[i].pose.x);
        EXPECT_EQ(again.obstacles()[i].pose.z, d.obstacles()[i].pose.z);
        EXPECT_EQ(again.obstacles()[i].pose.yaw, d.obstacles()[i].pose.yaw);
        EXPECT_EQ(again.obstacles()[i].size, d.obstacles()[i].size);
    }
    EXPECT_EQ(again.bay().z, d.bay().z);
    EXPECT_EQ(again.title(), "Tight squeeze");
    EXPECT_EQ(again.setting(), content::LevelSetting::Harbour);
    // A size left at the kind's own is not written out: the file reads like a built-in one.
    EXPECT_EQ(json.find("\"size\": [\n        0.4"), std::string::npos);
}

TEST(LevelDraft, SpawnElsewhereTurnsTheLevelRoundIt) {
    // The car starts at (8, 0) facing -X; a cone 5 m ahead of it, the bay 12 m ahead.
    LevelDraft d;
    ASSERT_FALSE(d.SetLot({-20, -8}, {20, 32}));
    ASSERT_FALSE(d.SetBay({-6.0f, 2.0f, 270.0f}));
    ASSERT_FALSE(d.SetSpawn({8.0f, 2.0f, 270.0f}));
    ASSERT_FALSE(d.Place("cone", {3.0f, 4.0f, 0.0f}));
    const content::LevelData level = d.ToLevelData();
    // In the level's frame the car stands at the origin facing +Z.
    EXPECT_EQ(level.finishYaw, 0.0f);
    EXPECT_FLOAT_EQ(level.finishPosition.z, 14.0f + 2.1f);
    EXPECT_FLOAT_EQ(level.finishPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(level.obstacles[0].position.z, 5.0f);
    EXPECT_FLOAT_EQ(level.obstacles[0].position.x, 2.0f);  // 2 m to the car's right (+X)
    EXPECT_EQ(level.obstacles[0].yaw, 90.0f);
    // The lot turned with it, still square to the axes.
    EXPECT_EQ(level.lotMin, engine::Vec2(-10, -12));
    EXPECT_EQ(level.lotMax, engine::Vec2(30, 28));
    // Read back, the draft starts at its origin and the level is the same level.
    const LevelDraft again = LevelDraft::FromJson(d.ToJson(), "levels/turned.json");
    EXPECT_EQ(again.spawn().x, 0.0f);
    EXPECT_EQ(again.spawn().yaw, 0.0f);
    ExpectSameLevel(level, again.ToLevelData());
}

TEST(LevelDraft, BuiltInLevelsWithoutStagesOpenInTheEditor) {
    int opened = 0;
    for (const content::LevelData& level : content::LoadAllLevels()) {
        if (!level.stages.empty() || !level.decks.empty() || !level.ramps.empty())
            continue;
        SCOPED_TRACE(level.file);
        try {
            const LevelDraft d = LevelDraft::FromLevelData(level);
            ExpectSameLevel(level, d.ToLevelData());
            ++opened;
        } catch (const content::DataError& e) {
            // Only the editor's own limits may refuse one; the error names the file.
            EXPECT_NE(std::string(e.what()).find(level.file), std::string::npos) << e.what();
        }
    }
    EXPECT_GE(opened, 10);
}

TEST(LevelDraft, RefusedEditsSayWhyAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<std::optional<std::string>(LevelDraft&)> edit;
        const char* reason;  // part of the answer
    } cases[] = {
        {"unknown kind",
         [](LevelDraft& d) {
             return d.Place("tree", {0, 10, 0});
         },
         "unknown kind \"tree\""},
        {"outside the lot",
         [](LevelDraft& d) {
             return d.Place("cone", {30, 10, 0});
         },
         "inside the lot"},
        {"over the lot's edge",
         [](LevelDraft& d) {
             return d.Place("box", {9.8f, 10, 0});
         },
         "inside the lot"},
        {"on the spawn",
         [](LevelDraft& d) {
             return d.Place("cone", {0.5f, 1.0f, 0});
         },
         "overlap the spawn"},
        {"on the bay",
         [](LevelDraft& d) {
             return d.Place("car", {0, 22, 0});
         },
         "overlap the bay"},
        {"a wall across the bay's corner",
         [](LevelDraft& d) {
             return d.Place("wall", {3, 25, 45}, engine::Vec3(0.3f, 1, 4));
         },
         "overlap the bay"},
        {"no size",
         [](LevelDraft& d) {
             return d.Place("box", {5, 10, 0}, engine::Vec3(0));
         },
         "over 1 cm"},
        {"not a number",
         [](LevelDraft& d) {
             return d.Place("cone", {NAN, 10, 0});
         },
         "numbers"},
        {"spawn askew",
         [](LevelDraft& d) {
             return d.SetSpawn({0, 0, 45});
         },
         "0, 90, 180"},
        {"spawn on the bay",
         [](LevelDraft& d) {
             return d.SetSpawn({0, 20, 0});
         },
         "overlap the bay"},
        {"spawn out of the lot",
         [](LevelDraft& d) {
             return d.SetSpawn({0, -7, 0});
         },
         "inside the lot"},
        {"bay out of the lot",
         [](LevelDraft& d) {
             return d.SetBay({0, 31, 0});
         },
         "inside the lot"},
        {"bay too small",
         [](LevelDraft& d) {
             return d.SetBaySize({1, 3});
         },
         "a bay is"},
        {"finish beyond the bay", [](LevelDraft& d) { return d.SetFinishAlong(4); },
         "within the bay"},
        {"lot too small",
         [](LevelDraft& d) {
             return d.SetLot({-3, -3}, {3, 3});
         },
         "8 to 80"},
        {"lot leaves the bay out",
         [](LevelDraft& d) {
             return d.SetLot({-10, -8}, {10, 20});
         },
         "the bay would be outside"},
        {"no obstacle 7", [](LevelDraft& d) { return d.Remove(7); }, "no obstacle 7"},
        {"move onto the bay", [](LevelDraft& d) { return d.Move(0, 0, 22); }, "overlap the bay"},
        {"turn into the bay",
         [](LevelDraft& d) { return d.Rotate(1, 90); },  // the long wall beside the bay
         "overlap the bay"},
        {"empty title", [](LevelDraft& d) { return d.SetTitle(""); }, "1 to 40"},
        {"control characters", [](LevelDraft& d) { return d.SetTitle("a\nb"); }, "printable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDraft d;
        ASSERT_FALSE(d.Place("cone", {-5, 10, 0}));
        ASSERT_FALSE(d.Place("wall", {4, 22, 0}, engine::Vec3(0.3f, 1.2f, 6.0f)));
        const std::string before = d.ToJson();
        const uint64_t revision = d.revision();
        const auto error = c.edit(d);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        EXPECT_EQ(d.ToJson(), before);
        EXPECT_EQ(d.revision(), revision);
    }
}

TEST(LevelDraft, ObstacleCountIsCapped) {
    LevelDraft d;
    ASSERT_FALSE(d.SetLot({-40, -8}, {40, 72}));
    int placed = 0;
    for (int i = 0; placed < LevelDraft::kMaxObstacles; ++i)
        if (!d.Place("cone", {-38.0f + float(i % 20) * 4.0f, 40.0f + float(i / 20) * 4.0f, 0}))
            ++placed;
    const auto error = d.Place("cone", {-38, 70, 0});
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("at most 40"), std::string::npos);
    // Removing one makes room again.
    ASSERT_FALSE(d.Remove(0));
    EXPECT_FALSE(d.Place("cone", {-38, 70, 0}));
}

TEST(LevelDraft, PickingFindsTheTopmostThing) {
    LevelDraft d;
    ASSERT_FALSE(d.Place("box", {5, 10, 0}, engine::Vec3(3, 1, 3)));
    ASSERT_FALSE(d.Place("cone", {5.5f, 10, 0}));  // on top of the box
    EXPECT_EQ(d.ObstacleAt(5.5f, 10), 1);
    EXPECT_EQ(d.ObstacleAt(4.0f, 10), 0);
    EXPECT_EQ(d.ObstacleAt(0.0f, 10), -1);
    EXPECT_EQ(d.PickAt(0.0f, 22).what, content::DraftPick::What::Bay);
    EXPECT_EQ(d.PickAt(0.0f, 0.5f).what, content::DraftPick::What::Spawn);
    EXPECT_EQ(d.PickAt(-8.0f, 30).what, content::DraftPick::What::None);
    EXPECT_EQ(d.NearestObstacle(-8.0f, 30), 0);
    // A turned wall is picked along its own length.
    ASSERT_FALSE(d.Place("wall", {-6, 16, 90}, engine::Vec3(0.3f, 1, 6)));
    EXPECT_EQ(d.ObstacleAt(-8.5f, 16), 2);
    EXPECT_EQ(d.ObstacleAt(-6, 18), -1);
}

TEST(LevelNames, OnlySafeNamesAreAllowed) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"park", true},
        {"My-Level_2", true},
        {"7up", true},
        {"", false},
        {"../etc", false},
        {"a/b", false},
        {"a\\b", false},
        {".hidden", false},
        {"-dash", false},
        {"with space", false},
        {"x.json", false},
        {"caf\xc3\xa9", false},
        {"abcdefghijabcdefghijabcdefghij123", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!content::CheckLevelName(c.name).has_value(), c.ok) << c.name;
    // A NUL inside the name: the whole name counts, not the part before it.
    EXPECT_TRUE(content::CheckLevelName(std::string_view("ab\0cd", 5)).has_value());
}

}  // namespace
