// The ghost of the best run through the game binary: a run won on a level entered from the
// garage's level grid is stored, replayed beside the player's next try to the very pose it
// ended in, never touching, finishing or blocking anything; a stored ghost that does not fit
// the level as it is now is ignored and named in the log.
#include <gtest/gtest.h>

#include <cmath>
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
    void AnswerAd() {
        const json ads = game.Send("ads");
        if (ads["interstitial"]["showing"] == true || ads["rewarded"]["showing"] == true)
            game.Send("ad close");
        else if (ads["video"]["showing"] == true)
            game.Send("ad skip");
    }
    void EnterLevel1FromGrid() {
        ASSERT_TRUE(game.Send("click OnPlay")["ok"]);
        ASSERT_TRUE(game.Send("click LevelButton0")["ok"]);
        AnswerAd();
        for (int i = 0; i < 60 && game.Send("scene")["name"] != "GamePlay"; ++i)
            game.Send("wait 0.1");
        ASSERT_EQ(game.Send("scene")["name"], "GamePlay");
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

// Level 1 won by the autopilot from the grid (the player's driver carries its inputs, as
// the player's own), then played again: the ghost drives the run to where it ended.
TEST(Ghost, TheBestRunIsStoredAndReplayedToWhereItEndedThroughNothing) {
    TempDir dir;
    Player p(dir.path());
    p.EnterLevel1FromGrid();
    json ghost = p.game.Send("ghost");
    ASSERT_EQ(ghost["ok"], true) << ghost.dump();
    EXPECT_EQ(ghost["recorded"], false);
    EXPECT_EQ(ghost["on"], true) << "shown unless switched off";

    ASSERT_EQ(p.game.Send("autopilot on")["ok"], true);
    for (int i = 0; i < 600 && p.game.Send("vehicle")["kinematic"] != true; ++i)
        p.game.Send("wait 0.1");
    const json won = p.game.Send("vehicle");
    ASSERT_EQ(won["kinematic"], true) << "the autopilot reached the finish";
    p.game.Send("autopilot off");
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
    p.AnswerAd();
    ASSERT_TRUE(p.game.Send("click Restart")["ok"]) << "Again";
    p.game.Send("frames 1");
    const int touches = p.Vibrations();
    ghost = p.game.Send("ghost");
    ASSERT_FALSE(ghost["position"].is_null()) << "the ghost car is there";
    EXPECT_LT(ghost["replayed"].get<int>(), 5) << "it starts with the level";
    for (int i = 0; i < 600 && p.game.Send("ghost")["done"] != true; ++i)
        p.game.Send("wait 0.1");
    ghost = p.game.Send("ghost");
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
    p.game.Send("drive 1 0");
    for (int i = 0; i < 400 && p.game.Send("vehicle")["kinematic"] != true; ++i)
        p.game.Send("wait 0.05");
    p.game.Send("drive 0 0");
    const json through = p.game.Send("vehicle");
    EXPECT_EQ(through["kinematic"], true) << "the player's car drove through it into the finish";
    EXPECT_EQ(p.Vibrations(), touches);
    EXPECT_LT(Distance(through["position"], won["position"]), 1.5);

    // The switch hides it and is stored.
    EXPECT_EQ(p.game.Send("ghost off")["on"], false);
    EXPECT_EQ(p.game.Send("store get GhostShown")["value"], 0);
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
    const std::string good = game::SerializeGhost(fits);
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
        {"the control: a fitting one", good, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path file = dir.path() / "ghosts" / "level01.ghost";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.bytes;
        Player p(dir.path());
        p.EnterLevel1FromGrid();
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
    std::string why;
    const auto back = game::ParseGhost(game::SerializeGhost(run), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->level, 6);
    EXPECT_EQ(back->vehicle, 2);
    EXPECT_EQ(back->levelCheck, run.levelCheck);
    EXPECT_EQ(back->steps, run.steps);
    EXPECT_DOUBLE_EQ(back->seconds(), 7 * 0.02);
}
