// The ghost of the best run through the game binary: a run the player won on a level entered
// from the garage's level grid is stored, replayed beside the player's next try to the very
// pose it ended in (round a turntable and up a lift too), never touching, finishing or
// blocking anything; a stored ghost that does not fit the level as it is now (another
// version of the file, another level, damaged) is ignored and named in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/level/ghost_run.h"
#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

class Player {
  public:
    explicit Player(const std::filesystem::path& dir) : game(dir, {"--seed", "3"}) {
        game.Send("wait 3.5");  // the splash, then the garage
    }
    GameProcess game;

    bool Shown(const std::string& name) {
        return game.Send("inspect " + name)["activeInHierarchy"] == true;
    }
    int Vibrations() { return game.Send("device")["vibrations"].get<int>(); }
    // Drives on at `throttle` until the car's root passes `z`, stops it there, and waits.
    void DriveAndStop(double throttle, double z, double wait) {
        game.Send("drive " + std::to_string(throttle) + " 0");
        for (int i = 0; i < 400 && game.Send("vehicle")["position"][2].get<double>() < z; ++i)
            game.Send("wait 0.05");
        game.Send("drive -1 0");
        for (int i = 0; i < 100 && std::fabs(game.Send("vehicle")["speed"].get<double>()) >= 0.5;
             ++i)
            game.Send("wait 0.02");
        game.Send("drive 0 0");
        game.Send("wait " + std::to_string(wait));
    }
    // Drives straight on until the car is held by the finish; the car as it stands then.
    json DriveIntoTheFinish() {
        game.Send("drive 1 0");
        for (int i = 0; i < 400 && game.Send("vehicle")["kinematic"] != true; ++i)
            game.Send("wait 0.05");
        game.Send("drive 0 0");
        return game.Send("vehicle");
    }
    // The ghost once its replay has ended.
    json GhostAtItsEnd() {
        for (int i = 0; i < 900 && game.Send("ghost")["done"] != true; ++i)
            game.Send("wait 0.1");
        return game.Send("ghost");
    }
    bool LogHas(const std::string& text) {
        for (const auto& l : game.Send("log")["lines"])
            if (l.get<std::string>().find(text) != std::string::npos)
                return true;
        return false;
    }
};

double Distance(const json& a, const json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(sum);
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Level 1 won by the player from the grid, then played again: the ghost drives the run to
// where it ended.
TEST(Ghost, TheBestRunIsStoredAndReplayedToWhereItEndedThroughNothing) {
    TempDir dir;
    Player p(dir.path());
    ASSERT_NO_FATAL_FAILURE(spoton_test::EnterFromGrid(p.game, 0));
    json ghost = p.game.Send("ghost");
    ASSERT_EQ(ghost["ok"], true) << ghost.dump();
    EXPECT_EQ(ghost["recorded"], false);
    EXPECT_EQ(ghost["on"], true) << "shown unless switched off";

    const json won = p.DriveIntoTheFinish();
    ASSERT_EQ(won["kinematic"], true) << "the player reached the finish";
    ghost = p.game.Send("ghost");
    ASSERT_EQ(ghost["recorded"], true) << ghost.dump();
    const double time = ghost["time"].get<double>();
    EXPECT_GT(time, 2.0);
    const std::filesystem::path file = ghost["file"].get<std::string>();
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    const json log = p.game.Send("log");
    EXPECT_NE(log.dump().find("stored in " + file.string()), std::string::npos) << log.dump();

    p.game.Send("wait 10.5");  // the win sequence, then the panel
    ASSERT_TRUE(p.Shown("LevelCompleted"));
    spoton_test::AnswerAd(p.game);
    ASSERT_TRUE(p.game.Send("click Restart")["ok"]) << "Again";
    p.game.Send("frames 1");
    const int touches = p.Vibrations();
    ghost = p.game.Send("ghost");
    ASSERT_FALSE(ghost["position"].is_null()) << "the ghost car is there";
    EXPECT_LT(ghost["replayed"].get<int>(), 5) << "it starts with the level";
    ghost = p.GhostAtItsEnd();
    ASSERT_EQ(ghost["done"], true);
    EXPECT_LT(Distance(ghost["position"], won["position"]), 1e-3)
        << ghost.dump() << " vs " << won.dump();
    p.game.Send("wait 1");
    EXPECT_LT(Distance(p.game.Send("ghost")["position"], won["position"]), 1e-3)
        << "it stays where the run ended";

    // It finished nothing, touched nothing, and stands in the bay the player now drives into.
    EXPECT_FALSE(p.Shown("LevelCompleted"));
    EXPECT_EQ(p.Vibrations(), touches);
    const json start = p.game.Send("vehicle");
    EXPECT_EQ(start["kinematic"], false);
    EXPECT_LT(start["position"][2].get<double>(), 1.0) << "the player's car waited at the start";
    const json through = p.DriveIntoTheFinish();
    EXPECT_EQ(through["kinematic"], true) << "the player's car drove through it into the finish";
    EXPECT_EQ(p.Vibrations(), touches);
    EXPECT_LT(Distance(through["position"], won["position"]), 1.5);

    // The switch hides it and is stored.
    EXPECT_EQ(p.game.Send("ghost off")["on"], false);
    EXPECT_EQ(p.game.Send("store get GhostShown")["value"], 0);
}

// A stage moves the player's car and nothing else: a run over a turntable (level 13: stop
// on it, it turns the car towards the bay) and one up a lift (level 17: stop on it, ride it
// up to the deck), each played again: the ghost goes round and up the way the run went and
// ends where it ended, though the stage now stands still for it.
TEST(Ghost, TheGhostFollowsTheRunRoundATurntableAndUpALift) {
    struct Case {
        const char* name;
        int level;      // index
        double stopAt;  // z of the car's root where it stops on the stage, metres
        double ride;    // seconds it stands there
    } cases[] = {
        {"turntable", 12, 13.4, 5.0},
        {"lift", 16, 12.6, 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Player p(dir.path());
        ASSERT_NO_FATAL_FAILURE(spoton_test::EnterFromGrid(p.game, c.level));
        ASSERT_EQ(p.game.Send("level")["index"], c.level);
        p.DriveAndStop(0.4, c.stopAt, c.ride);
        const json won = p.DriveIntoTheFinish();
        ASSERT_EQ(won["kinematic"], true) << "the player reached the finish";
        ASSERT_EQ(p.game.Send("ghost")["recorded"], true);

        p.game.Send("wait 10.5");  // the win sequence, then the panel
        ASSERT_TRUE(p.Shown("LevelCompleted"));
        spoton_test::AnswerAd(p.game);
        ASSERT_TRUE(p.game.Send("click Restart")["ok"]) << "Again";
        // The player's car waits at the start: the stage never moves for the ghost.
        const json ghost = p.GhostAtItsEnd();
        ASSERT_EQ(ghost["done"], true);
        EXPECT_LT(Distance(ghost["position"], won["position"]), 0.02)
            << ghost.dump() << " vs " << won.dump();
        const json start = p.game.Send("vehicle");
        EXPECT_LT(start["position"][2].get<double>(), 1.0) << "the player's car stayed put";
    }
}

// A file in the ghost's place that is not a ghost of level 1 as it is now: ignored, named
// in the log; one that is, as a control, is taken.
TEST(Ghost, AStaleOrDamagedGhostFileIsIgnoredAndNamed) {
    game::GhostRun fits;
    fits.level = 0;
    fits.vehicle = 0;
    fits.levelCheck = game::Fnv1a64(ReadFile(SPOTON_LEVEL1_FILE));
    fits.steps.resize(50);
    for (game::GhostStep& s : fits.steps)
        s.inputs.throttle = 1.0f;
    game::GhostPose pose;
    pose.step = 25;
    pose.position = {0.0f, 0.0f, 2.0f};
    fits.poses = {pose};
    const std::string good = game::SerializeGhost(fits);
    // The same run as the first version of the file held it: no poses (their count is the
    // four bytes before the checksum), version 1.
    std::string older = good.substr(0, good.size() - 8 - 4);
    const uint32_t one = 1;
    std::memcpy(older.data() + 8, &one, 4);  // little-endian, as the file is
    {
        const uint64_t sum = game::Fnv1a64(older);
        older.append(reinterpret_cast<const char*>(&sum), 8);
    }
    auto variant = [&](auto change) {
        game::GhostRun r = fits;
        change(r);
        return game::SerializeGhost(r);
    };
    std::string flipped = good;
    flipped[40] = char(flipped[40] ^ 0x20);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;  // in the log line, or null: taken
    } cases[] = {
        {"garbage", "this is no ghost at all, just some text", "not a ghost file"},
        {"cut short", good.substr(0, good.size() - 30), "cut short"},
        {"a flipped byte", flipped, "checksum"},
        {"another level's", variant([](game::GhostRun& r) { r.level = 1; }), "level 2"},
        {"an older level 1", variant([](game::GhostRun& r) { r.levelCheck ^= 1; }),
         "the level has changed"},
        {"a car the game lacks", variant([](game::GhostRun& r) { r.vehicle = 99; }), "vehicle 99"},
        {"the first version's", older, "version 1, not 2"},
        {"poses out of order", variant([](game::GhostRun& r) {
             r.poses.push_back(r.poses[0]);
             r.poses[1].step = 10;
         }),
         "a pose is out of order"},
        {"the control: a fitting one", good, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir.path() / "ghosts" / "level01.ghost";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.bytes;
        Player p(dir.path());
        ASSERT_NO_FATAL_FAILURE(spoton_test::EnterFromGrid(p.game, 0));
        p.game.Send("frames 2");
        const json ghost = p.game.Send("ghost");
        const std::vector<json> lines = p.game.Send("log")["lines"];
        bool named = false;
        for (const json& l : lines) {
            const std::string line = l;
            if (line.find("ghost: ignoring " + file.string()) != std::string::npos)
                named = line.find(c.why ? c.why : "\x01") != std::string::npos;
        }
        if (c.why) {
            EXPECT_TRUE(named) << json(lines).dump();
            EXPECT_EQ(ghost["recorded"], false);
            EXPECT_TRUE(ghost["position"].is_null()) << "no ghost car";
        } else {
            EXPECT_EQ(ghost["recorded"], true) << json(lines).dump();
            EXPECT_FALSE(ghost["position"].is_null());
        }
    }
}

TEST(GhostFile, ARunReadsBackAsWritten) {
    game::GhostRun run;
    run.level = 6;
    run.vehicle = 2;
    run.levelCheck = 0x1234567890abcdefull;
    for (int i = 0; i < 7; ++i) {
        game::GhostStep s;
        s.inputs.throttle = 0.25f * float(i % 5);
        s.inputs.brake = i == 3 ? 1.0f : 0.0f;
        s.inputs.steer = -1.0f + 0.3f * float(i);
        s.inputs.handbrake = i == 6;
        s.inputs.steerSpeedScale = 1.5f;
        s.inputs.returnSpeedScale = 0.5f;
        s.gear = i - 1;
        s.neutral = i == 2;
        s.semiAutomatic = i > 3;
        s.shifting = i == 4;
        run.steps.push_back(s);
    }
    for (uint32_t step : {2u, 5u}) {
        game::GhostPose p;
        p.step = step;
        p.position = {1.5f, 0.25f * float(step), -3.0f};
        p.rotation = glm::normalize(engine::Quat(0.9f, 0.1f, -0.4f, 0.05f));
        p.velocity = {0.5f, -0.125f, 4.0f};
        p.angularVelocity = {0.0f, 0.75f, 0.0f};
        run.poses.push_back(p);
    }
    std::string why;
    const auto back = game::ParseGhost(game::SerializeGhost(run), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->poses, run.poses);
    EXPECT_EQ(back->level, 6);
    EXPECT_EQ(back->vehicle, 2);
    EXPECT_EQ(back->levelCheck, run.levelCheck);
    EXPECT_EQ(back->steps, run.steps);
    EXPECT_DOUBLE_EQ(back->seconds(), 7 * 0.02);
}
