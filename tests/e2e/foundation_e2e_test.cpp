// Whole-game flows through the automation console: launch, splash to garage, the
// first-run seeding, the sounds made during the splash, crash safety of the store and
// hostile console input.
#include <gtest/gtest.h>

#include <fstream>

#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

// Compared with == against the whole store dump, so a key too many, a key missing or a different
// value fails the test; a change to what the first start seeds has to be made here too. The pairs
// with a string first are read by the JSON library as one object.
const json kSeededStore = {{"FirstRun", 1}, {"Levels0", 1},  {"Vehicles0", 1}, {"Color00", 1},
                           {"Color10", 1},  {"Color20", 1},  {"Color30", 1},   {"Color40", 1},
                           {"Color50", 1},  {"Decals00", 1}, {"Decals10", 1},  {"Decals20", 1},
                           {"Decals30", 1}, {"Decals40", 1}, {"Decals50", 1},  {"Rims00", 1},
                           {"Rims10", 1},   {"Rims20", 1},   {"Rims30", 1},    {"Rims40", 1},
                           {"Rims50", 1},   {"Music", 1},    {"Sound", 1},     {"Controls", 1}};

}  // namespace

// Two processes run one after the other on the same directory, so what the second finds is what
// the first left on disk.
TEST(Launch, SplashThenGarageSeedsTheStoreOnce) {
    TempDir dir;
    {
        // The block ends the first process before the second opens the same directory.
        GameProcess game(dir.path());
        json s = game.Send("scene");
        EXPECT_EQ(s["name"], "Splash");
        EXPECT_EQ(s["buildIndex"], 0);
        EXPECT_EQ(game.Send("store dump")["store"], json::object()) << "nothing before the garage";
        // The two waits bracket the change of scene: 2.9 s is just short of the splash's 3 s, and
        // 2.9 + 0.3 = 3.2 s is past it.
        game.Send("wait 2.9");
        EXPECT_EQ(game.Send("scene")["name"], "Splash") << "the splash stays 3 s";
        game.Send("wait 0.3");
        s = game.Send("scene");
        EXPECT_EQ(s["name"], "Garage");
        EXPECT_EQ(s["buildIndex"], 1);
        EXPECT_EQ(game.Send("store dump")["store"], kSeededStore);
        EXPECT_TRUE(game.Send("inspect Initilizer")["ok"]) << "kept alive across the load";
        // Seeding writes 1 here, so a 0 found after the restart can only have survived if no
        // second seeding took place.
        EXPECT_TRUE(game.Send("store set Sound 0")["ok"]);
        EXPECT_TRUE(game.Send("quit")["ok"]);
        // The raw wait status is 0 only for a normal exit with code 0; death by a signal gives
        // another value.
        EXPECT_EQ(game.CloseAndWait(), 0);
    }
    GameProcess again(dir.path());
    again.Send("wait 3.2");
    EXPECT_EQ(again.Send("scene")["name"], "Garage");
    EXPECT_EQ(again.Send("store get Sound")["value"], 0) << "the second start does not seed again";
}

TEST(Launch, TheSplashMakesEverySoundSoNoSceneWaitsForOne) {
    // A player's way in: the splash, the garage, a level; and a script's way, straight to
    // a level. Either way every clip is there; only the first has them made in advance.
    struct Case {
        const char* before;  // console command before the level is loaded
        bool allAhead;       // every clip made before the scenes asked for them
        const char* reason;
    };
    const Case cases[] = {
        {"wait 3.2", true, "the splash's 3 s prebuild every clip"},
        {"frames 1", false, "loaded at once: the scenes make what is not ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        TempDir dir;
        GameProcess game(dir.path());
        game.Send(c.before);
        ASSERT_EQ(game.Send("load GamePlay")["name"], "GamePlay");
        game.Send("frames 2");
        const json audio = game.Send("audio");
        const json clips = audio["clips"];
        // Guards the equality below, which 0 made of 0 would also satisfy.
        EXPECT_GT(clips["of"], 20);
        if (c.allAhead) {
            EXPECT_EQ(clips["made"], clips["of"]);
            EXPECT_EQ(clips["madeOnDemand"], 0);
        } else {
            EXPECT_GT(clips["madeOnDemand"], 0);
        }
        // Stays false when no source has this name; if several had it, the last one listed would
        // decide.
        bool trackPlaying = false;
        for (const auto& s : audio["sources"])
            if (s["object"] == "TrackSource")
                trackPlaying = s["playing"] == true && s["clip"] == "Track0";
        EXPECT_TRUE(trackPlaying);
    }
}

// Send returns only once the answer is in, so both writes are acknowledged before the kill. The
// second value holds a space, which shows that the rest of the line is taken as the text.
TEST(StoreSafety, AnAcknowledgedWriteSurvivesSigkill) {
    TempDir dir;
    {
        GameProcess game(dir.path());
        ASSERT_TRUE(game.Send("store set CC 1234")["ok"]);
        ASSERT_TRUE(game.Send("store sets NumberPlate0 SPOT 0N")["ok"]);
        game.Kill();  // no flush, no orderly shutdown
    }
    GameProcess game(dir.path());
    EXPECT_EQ(game.Send("store get CC")["value"], 1234);
    EXPECT_EQ(game.Send("store get NumberPlate0")["value"], "SPOT 0N");
}

TEST(StoreSafety, AJunkStoreFileIsSetAsideAndTheGamePlays) {
    TempDir dir;
    {
        // The stream's scope closes and flushes the file before the game starts. It holds 5000
        // copies of 18 bytes, 90,000 in all.
        std::ofstream junk(dir.path() / "progress.db", std::ios::binary);
        for (int i = 0; i < 5000; ++i)
            junk << "not a database \x01\x02\xff";
    }
    GameProcess game(dir.path());
    game.Send("wait 3.2");
    EXPECT_EQ(game.Send("scene")["name"], "Garage");
    EXPECT_EQ(game.Send("store get FirstRun")["value"], 1) << "a fresh store was seeded";
    // The end of the new name is not fixed, so files are counted by their prefix; rfind from
    // position 0 is a starts-with test.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("progress.db.damaged-", 0) == 0)
            ++kept;
    EXPECT_EQ(kept, 1) << "the junk file is kept under a new name";
}

TEST(ConsoleInput, BadLinesAnswerAnErrorAndChangeNothing) {
    TempDir dir;
    GameProcess game(dir.path());
    game.Send("wait 3.2");
    // Taken after the garage has seeded the store, so the comparison at the end is of real content
    // and not of two empty stores.
    const json before = game.Send("store dump")["store"];
    const json sceneBefore = game.Send("scene");
    // No entry holds a newline, so each one is a single command with a single answer and the
    // exchange stays in step. 99999999999 is beyond a 32-bit integer, and the last two lines are a
    // mebibyte or more long.
    const std::string bad[] = {
        "bogus",
        "wait",
        "wait -1",
        "wait nan",
        "wait 1e9",
        "frames 1.5",
        "store set CC 99999999999",
        "store set CC",
        "store frob",
        "load Nowhere",
        "load 99",
        "click Nobody",
        "inspect",
        "inspect Nobody#99",
        "type Nobody hello",
        std::string("\x01\x02\xff\xfe junk \x7f", 11),
        std::string(1 << 20, 'x'),
        "click " + std::string(1 << 20, 'y'),
    };
    for (const auto& line : bad) {
        SCOPED_TRACE(line.substr(0, 40));
        // Send gives null once the game's output has closed, so the object check tells a refusal
        // from a crash.
        json answer = game.Send(line);
        ASSERT_TRUE(answer.is_object()) << "the game still answers";
        EXPECT_EQ(answer["ok"], false);
        EXPECT_TRUE(answer["error"].is_string());
    }
    EXPECT_EQ(game.Send("store dump")["store"], before);
    json sceneAfter = game.Send("scene");
    EXPECT_EQ(sceneAfter, sceneBefore) << "no frame ran and nothing moved";
    // Three lines go out but one answer is read: an error for the comment or the blank line would
    // come first and fail this.
    EXPECT_TRUE(game.Send("# a comment gets no answer\n\nscene")["ok"]);
}
