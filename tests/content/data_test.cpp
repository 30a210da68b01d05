// The shipped data files load, and broken ones are refused with the file and field named.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/data/json_reader.h"
#include "content/data/key_bindings.h"
#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"

// The content loaders run over the shipped files and over JSON written inline, and both the values
// they return and the errors they throw are checked. The broken-input tests share one pattern: a
// table pairs a text with part of the expected message, the text is parsed inside a try block, and
// the DataError message is searched for that part. The file name handed to the parser comes back
// in the messages, followed by the path to the field. Rewording an error or renaming a field
// therefore means changing these tables too.
TEST(ShippedData, EveryLevelAndVehicleLoads) {
    const auto levels = content::LoadAllLevels();
    EXPECT_GE(levels.size(), 20u);
    EXPECT_EQ(levels.front().file, "levels/level01.json");
    for (const auto& l : levels) {
        EXPECT_FALSE(l.hint.empty()) << l.file;
        // Pars are set in whole 5 s (tools/levelcheck --par), never by hand to odd values.
        EXPECT_EQ(l.par % 5, 0) << l.file << ": par " << l.par;
    }
    // Title, hint, par, lot and finish are enough for a level: obstacles, stages, decks, ramps and
    // setting may all be left out. The par comes back as written.
    EXPECT_EQ(content::ParseLevel(R"({"title":"T","hint":"H","par":45,
        "lot":{"min":[-5,-5],"max":[5,30]},"finish":{"position":[0,0.6,20]}})",
                                  "level.json")
                  .par,
              45);
    const auto vehicles = content::LoadAllVehicles();
    // An exact count, unlike the lower bound for levels: a seventh vehicle would have index 6,
    // past the range named in the message.
    EXPECT_EQ(vehicles.size(), 6u) << "the first-run seeding covers vehicles 0 to 5";
    EXPECT_EQ(vehicles.front().price, 0);
    // Each vehicle has a body of its own.
    for (std::size_t i = 0; i < vehicles.size(); ++i)
        for (std::size_t j = i + 1; j < vehicles.size(); ++j)
            EXPECT_NE(vehicles[i].body, vehicles[j].body)
                << vehicles[i].name << " and " << vehicles[j].name;
}

TEST(ShippedData, LevelsNameTheirSettingAndEverySettingIsUsed) {
    // Left without its closing brace, so that each case can add a setting field or nothing before
    // closing the object.
    const std::string base = R"({"title":"T","hint":"H","par":30,"lot":{"min":[-5,-5],"max":[5,30]},
        "finish":{"position":[0,0.6,20]})";
    struct Case {
        std::string setting;  // the field as written; empty: left out
        content::LevelSetting expected;
    } cases[] = {
        {"", content::LevelSetting::City},  // the default
        {"city", content::LevelSetting::City},
        {"supermarket", content::LevelSetting::Supermarket},
        {"deck", content::LevelSetting::Deck},
        {"harbour", content::LevelSetting::Harbour},
        {"night", content::LevelSetting::Night},
    };
    for (const Case& c : cases) {
        // An empty setting adds only the closing brace. For "deck" the text ends in
        // ,"setting":"deck"} instead.
        const std::string text =
            base + (c.setting.empty() ? "}" : R"(,"setting":")" + c.setting + "\"}");
        const content::LevelData level = content::ParseLevel(text, "level.json");
        EXPECT_EQ(level.setting, c.expected) << c.setting;
        // The default case is left out of the way back to a name: its level is City, whose name is
        // "city" and not the empty text of the case.
        if (!c.setting.empty()) {
            EXPECT_EQ(content::SettingName(level.setting), c.setting);
        }
    }
    // The shipped levels show every setting, and the first levels already vary.
    std::set<content::LevelSetting> used, early;
    const auto& levels = content::LoadAllLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        used.insert(levels[i].setting);
        if (i < 5)
            early.insert(levels[i].setting);
    }
    // The set drops duplicates, so equal sizes mean that each setting has at least one shipped
    // level. Adding a setting and raising the count fails here until a level uses it.
    EXPECT_EQ(used.size(), std::size_t(content::kLevelSettingCount));
    // Three different settings among the first five levels are enough: city, city, deck, night,
    // city would pass, while city, deck, city, deck, city gives only two and fails.
    EXPECT_GE(early.size(), 3u);
}

TEST(BrokenData, ErrorsNameTheFileAndTheField) {
    // A valid beginning that stops inside the open obstacles array. A case either adds one
    // obstacle and closes with ]}, or closes the empty array at once with ], and goes on with
    // another field such as decks, stages, ramps or setting. Since everything before that point is
    // valid, the error has to come from what the case adds.
    const std::string ok = R"({"title":"T","hint":"H","par":30,"lot":{"min":[-5,-5],"max":[5,30]},
        "finish":{"position":[0,0.6,20]}, "obstacles":[)";
    struct Case {
        std::string text;
        std::string expected;  // part of the error message
    } cases[] = {
        {"{", "level.json: not valid JSON"},
        {R"({"hint":"H"})", "level.json: title: missing"},
        {ok + R"({"kind":"rock","position":[1,0,1]}]})",
         "obstacles[0].kind: unknown kind \"rock\""},
        {ok + R"({"kind":"cone","position":[1,0]}]})",
         "obstacles[0].position: expected an array of 3"},
        {ok + R"({"kind":"box","position":[1,0,1],"size":[1,0,1]}]})", "obstacles[0].size"},
        {ok + R"({"kind":"box","position":[1,0,"x"]}]})",
         "obstacles[0].position[2]: expected a number"},
        {R"({"title":"T","hint":"H","par":30,"lot":{"min":[5,5],"max":[9,30]},"finish":{"position":[6,0,9]}})",
         "lot: the vehicle's start (the origin) is outside the lot"},
        {R"({"title":"T","hint":"H","par":30,"lot":{"min":[-5,-5],"max":[5,30]},"finish":{"position":[0,0,99]}})",
         "finish.position: the finish is outside the lot"},
        // Misspelt fields are refused by name instead of being ignored.
        {R"({"title":"T","hint":"H","par":30,"lot":{"min":[-5,-5],"max":[5,30]},
            "finish":{"position":[0,0.6,20]},"obstacle":[]})",
         "level.json: obstacle: unknown field"},
        {ok + R"({"kind":"box","position":[1,0,1],"yaww":30}]})",
         "level.json: obstacles[0].yaww: unknown field"},
        {R"({"title":"T","hint":"H","par":30,"lot":{"min":[-5,-5],"max":[5,30],"mid":[0,0]},
            "finish":{"position":[0,0.6,20]}})",
         "lot.mid: unknown field"},
        // Every size is positive: these passed once and then failed an assertion in the scene.
        {ok + R"(],"decks":[{"position":[0,0,10],"size":[4,-1,6]}]})", "decks[0].size[1]"},
        {ok + R"(],"stages":[{"kind":"lift","position":[0,0,10],"size":[-6,0.2,6]}]})",
         "stages[0].size[0]"},
        {ok + R"(],"stages":[{"kind":"lift","position":[0,0,10],"size":[6,0,6]}]})",
         "stages[0].size[1]"},
        {ok + R"({"kind":"box","position":[1,0,1],"size":[1,-2,1]}]})", "obstacles[0].size[1]"},
        {R"({"title":"T","hint":"H","par":30,"lot":{"min":[-5,-5],"max":[5,30]},
            "finish":{"position":[0,0.6,20],"size":[2,-1,2]}})",
         "finish.size[1]"},
        // Only what moves has a cycle, and a cycle that would never open is refused.
        {ok + R"({"kind":"wall","position":[1,0,1],"open":5}]})",
         "obstacles[0].open: unknown field"},
        {ok + R"({"kind":"arm","position":[1,0,1],"open":0}]})", "obstacles[0].open"},
        {ok + R"({"kind":"gate","position":[1,0,1],"closed":-1}]})", "obstacles[0].closed"},
        // A ramp steeper than 1 in 4 is refused (cars would not get up it).
        {ok + R"(],"ramps":[{"position":[0,0,4],"size":[3.5,8],"rise":2.5}]})",
         "ramps[0].rise: a ramp climbs at most 1 m in 4"},
        {ok + R"(],"ramps":[{"position":[0,0,4],"size":[3.5,16]}]})", "ramps[0].rise: missing"},
        // The setting is one of the known names, given as a string.
        {ok + R"(],"setting":"moon"})",
         "level.json: setting: unknown setting \"moon\" (city, supermarket, deck, harbour, night)"},
        {ok + R"(],"setting":3})", "level.json: setting: expected a string"},
        // The par is a whole number of seconds in range, and every level has one.
        {R"({"title":"T","hint":"H","lot":{"min":[-5,-5],"max":[5,30]},
            "finish":{"position":[0,0.6,20]}})",
         "level.json: par: missing"},
        {R"({"title":"T","hint":"H","par":"fast","lot":{"min":[-5,-5],"max":[5,30]},
            "finish":{"position":[0,0.6,20]}})",
         "level.json: par: expected a whole number"},
        {R"({"title":"T","hint":"H","par":12.5,"lot":{"min":[-5,-5],"max":[5,30]},
            "finish":{"position":[0,0.6,20]}})",
         "level.json: par: expected a whole number"},
        {R"({"title":"T","hint":"H","par":0,"lot":{"min":[-5,-5],"max":[5,30]},
            "finish":{"position":[0,0.6,20]}})",
         "level.json: par: expected a whole number from 5 to 900"},
        {R"({"title":"T","hint":"H","par":901,"lot":{"min":[-5,-5],"max":[5,30]},
            "finish":{"position":[0,0.6,20]}})",
         "level.json: par: expected a whole number from 5 to 900"},
    };
    for (const auto& c : cases) {
        // Texts built on ok share these first 60 characters, so for them the message printed with
        // a mismatch is what tells the cases apart.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            content::ParseLevel(c.text, "level.json");
            // Reached only when the parser did not throw. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const content::DataError& e) {
            // A substring search: a case may give the full message with the file name, or just a
            // field path such as finish.size[1], which leaves the wording after it free.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // Also an unfinished beginning: it ends in a comma, and each case supplies bodySize, with or
    // without further fields, and then closes the vehicle, the array and the object.
    const std::string car = R"({"name":"X","price":0,"wheelbase":2.6,"track":1.5,
        "wheelRadius":0.33,"mass":1200,"engineForce":3000,"brakeForce":4000,"maxSteerAngle":35,
        "topSpeed":120,)";
    const struct {
        std::string text, expected;
    } vehicleCases[] = {
        {R"({"vehicles":[]})", "vehicles.json: vehicles: at least one vehicle"},
        {R"({"vehicles":[)" + car + R"("bodySize":[1.8,-1.4,4.3]}]})",
         "vehicles.json: vehicles[0].bodySize[1]"},
        {R"({"vehicles":[)" + car + R"("bodySize":[1.8,1.4,4.3],"colour":[1,0,0]}]})",
         "vehicles.json: vehicles[0].colour: unknown field"},
        {R"({"vehicle":[]})", "vehicles.json: vehicle: unknown field"},
        {R"({"vehicles":[)" + car + R"("bodySize":[1.8,1.4,4.3],"body":"limousine"}]})",
         "vehicles.json: vehicles[0].body: expected \"hatchback\""},
    };
    // A barrier arm's cycle as written, the rest by default.
    const content::LevelData arm = content::ParseLevel(
        ok + R"({"kind":"arm","position":[1,0,1],"closed":3,"open":8,"offset":2.5}]})", "arm.json");
    // Fatal because the checks below index the first obstacle.
    ASSERT_EQ(arm.obstacles.size(), 1u);
    EXPECT_EQ(arm.obstacles[0].kind, content::FindObstacleKind("arm"));
    EXPECT_FLOAT_EQ(arm.obstacles[0].cycle.closed, 3.0f);
    EXPECT_FLOAT_EQ(arm.obstacles[0].cycle.open, 8.0f);
    // The text gives closed, open and offset but no move, so move must keep its default. Comparing
    // with a default-built MotionCycle rather than a number lets that default change without
    // touching this test.
    EXPECT_FLOAT_EQ(arm.obstacles[0].cycle.move, content::MotionCycle{}.move);
    EXPECT_FLOAT_EQ(arm.obstacles[0].cycle.offset, 2.5f);
    for (const auto& c : vehicleCases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            content::ParseVehicles(c.text, "vehicles.json");
            ADD_FAILURE() << "accepted";
        } catch (const content::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // This vehicle has only a name and a price, so wheelbase, track and others are absent as well,
    // yet the message must name bodySize. Changing the order in which the parser reads a vehicle's
    // fields can therefore break this check.
    try {
        content::ParseVehicles(R"({"vehicles":[{"name":"X","price":5}]})", "vehicles.json");
        ADD_FAILURE() << "accepted";
    } catch (const content::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("vehicles.json: vehicles[0].bodySize: missing"),
                  std::string::npos)
            << e.what();
    }
}

TEST(ShippedData, TheDrivingKeysAreTheArrowsAndWasdWithSpaceForTheHandbrake) {
    const game::KeyBindings keys = content::LoadKeyBindings();
    using Names = std::vector<std::string>;
    // Vector equality compares order too, so listing "w" before "up" in the file would fail. The
    // extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(keys.gas, (Names{"up", "w"}));
    EXPECT_EQ(keys.brake, (Names{"down", "s"}));
    EXPECT_EQ(keys.steerLeft, (Names{"left", "a"}));
    EXPECT_EQ(keys.steerRight, (Names{"right", "d"}));
    EXPECT_EQ(keys.handbrake, (Names{"space"}));
}

TEST(BrokenData, KeyBindingErrorsNameTheFileAndTheField) {
    // Takes the gas value as raw JSON, so a case can pass an empty array, a bare string or a mixed
    // array. The other four actions stay valid, each with one key: down, left, right and space.
    const auto keys = [](const std::string& gas) {
        return R"({"keys":{"gas":)" + gas +
               R"(,"brake":["down"],"steerLeft":["left"],"steerRight":["right"],
                  "handbrake":["space"]}})";
    };
    // The case with "LEFT" shows two rules at once. The name is lowered to "left" before keys are
    // compared, so it clashes with the helper's steerLeft key. The error is placed at the later
    // action, steerLeft[0], and points back to the earlier holder, gas[1].
    const struct {
        std::string text, expected;
    } cases[] = {
        {R"({"keys":{}})", "controls.json: keys.gas: missing"},
        {keys(R"([])"), "controls.json: keys.gas: expected at least one key name"},
        {keys(R"("up")"), "controls.json: keys.gas: expected an array"},
        {keys(R"(["up", 3])"), "controls.json: keys.gas[1]: expected a string"},
        {keys(R"(["throttle"])"), "controls.json: keys.gas[0]: \"throttle\" is not a key name"},
        {keys(R"(["w", "LEFT"])"),
         "controls.json: keys.steerLeft[0]: \"left\" already drives keys.gas[1]"},
        {R"({"keys":{"gas":["w"],"brake":["s"],"steerLeft":["a"],"steerRight":["d"],
             "handbrake":["space"],"horn":["h"]}})",
         "controls.json: keys.horn: unknown field"},
        {R"({"keys":{"gas":["w"],"brake":["s"],"steerLeft":["a"],"steerRight":["d"],
             "handbrake":["space"]},"mouse":{}})",
         "controls.json: mouse: unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            // The result is dropped, because only the exception matters here.
            content::ParseKeyBindings(c.text, "controls.json");
            ADD_FAILURE() << "accepted";
        } catch (const content::DataError& e) {
            // Each expected text here starts with the file name, so the name given to the parser
            // has to appear in the message together with the field path.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // Names in any letter case are kept in the Input service's lower case.
    EXPECT_EQ(content::ParseKeyBindings(keys(R"(["W", "Up"])"), "controls.json").gas,
              (std::vector<std::string>{"w", "up"}));
}
