// The level editor through the console and the command line, as a player's level goes:
// built, proved with every car by the autopilot, saved, found on the grid's "My levels"
// page and played there; refused when a car cannot park (naming the car and the obstacle)
// or when it changed after the check; exported and imported as one file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "content/data/level_data.h"
#include "content/data/vehicle_data.h"
#include "game_process.h"

using nlohmann::json;
using spoton_test::GameProcess;
using spoton_test::TempDir;

namespace {

constexpr int kPerPage = 20;  // numbered levels on a page of the grid

// A short straight drive between two cones: quick to prove with every car.
const char* const kQuickLayout[] = {
    "editor new",
    "editor bay 0 14 0",
    "editor lot -6 -6 6 22",
    "editor place cone -3 8 0",
    "editor place cone 3 8 0",
    "editor title Short hop",
};

// The same lot with a wall from fence to fence between the car and the bay.
const char* const kBlockedLayout[] = {
    "editor new",
    "editor bay 0 14 0",
    "editor lot -6 -6 6 22",
    "editor place cone -3 3 0",
    "editor place wall 0 7 90 0.3 1.2 12",
    "editor place cone 3 12 0",
};

struct EditorE2E : ::testing::Test {
    TempDir dir;
    GameProcess game{dir.path(), {"--seed", "3"}};

    json Send(const std::string& line) { return game.Send(line); }
    void SetUp() override { Send("wait 3.2"); }
    template <std::size_t N>
    void Build(const char* const (&lines)[N]) {
        for (const char* line : lines)
            ASSERT_EQ(Send(line)["ok"], true) << line;
    }
};

// Runs the game binary with `args` (no console) and returns its exit code and output.
std::pair<int, std::string> RunGame(const std::string& args) {
    const std::string command = std::string(SPOTON_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buf[512];
    while (pipe && std::fgets(buf, sizeof buf, pipe))
        output += buf;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

}  // namespace

TEST_F(EditorE2E, AProvedLevelIsSavedAndPlaysFromTheMyLevelsPage) {
    Build(kQuickLayout);
    // Not checked yet: not saved.
    const json early = Send("editor save hop");
    EXPECT_EQ(early["ok"], false);
    EXPECT_NE(early["error"].get<std::string>().find("checked"), std::string::npos) << early;

    const json check = Send("editor check");
    ASSERT_EQ(check["ok"], true) << check;
    EXPECT_EQ(check["passed"], true) << check;
    EXPECT_EQ(check["vehicle"], nullptr);
    EXPECT_EQ(check["runs"].size(), content::LoadAllVehicles().size()) << "every car drove it";
    for (const json& run : check["runs"])
        EXPECT_EQ(run["won"], true) << run;

    const json saved = Send("editor save hop");
    ASSERT_EQ(saved["ok"], true) << saved;
    EXPECT_EQ(saved["replaced"], false);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "levels" / "hop.json"));
    {
        // Stored with a par from the slowest car's drive, so every car can earn the time star.
        std::ifstream in(dir.path() / "levels" / "hop.json");
        const json file = json::parse(in);
        EXPECT_EQ(file["par"], check["par"]);
        EXPECT_GE(file["par"].get<int>(), 5);
    }
    const json list = Send("editor list");
    ASSERT_EQ(list["levels"].size(), 1u);
    EXPECT_EQ(list["levels"][0]["name"], "hop");
    EXPECT_EQ(list["levels"][0]["title"], "Short hop");

    // The garage's grid shows it on a page of its own, after the numbered pages.
    const int levels = int(content::LoadAllLevels().size());
    const int myPage = (levels + kPerPage - 1) / kPerPage;
    ASSERT_EQ(Send("load Garage")["ok"], true);
    Send("wait 0.5");
    const json coins = Send("store get Coins")["value"];
    ASSERT_EQ(Send("click OnPlay")["ok"], true);
    EXPECT_EQ(Send("click OwnLevelButton0")["ok"], false) << "not on the page shown";
    const std::string tab = "ShowLevelPage" + std::to_string(myPage);
    EXPECT_EQ(Send("inspect " + tab + "/Caption")["text"], "My levels");
    ASSERT_EQ(Send("click " + tab)["ok"], true);
    EXPECT_EQ(Send("inspect OwnLevelButton0/Caption")["text"], "Short hop");
    ASSERT_EQ(Send("click OwnLevelButton0")["ok"], true);
    Send("ad close");
    for (int i = 0; i < 60 && Send("scene")["name"] != "GamePlay"; ++i)
        Send("wait 0.1");
    ASSERT_EQ(Send("scene")["name"], "GamePlay");
    Send("wait 0.5");
    const json level = Send("level");
    EXPECT_EQ(level["index"], levels) << "own levels follow the built-in ones";
    EXPECT_EQ(level["title"], "Short hop");
    EXPECT_EQ(Send("inspect LevelText")["text"], "My level 1");
    EXPECT_EQ(Send("inspect HintTitle")["text"], "Short hop") << "named as the grid names it";

    // Won through the normal driving scene; one's own level pays nothing and opens nothing.
    ASSERT_EQ(Send("autopilot on")["ok"], true);
    for (int i = 0; i < 40 && Send("inspect LevelCompleted")["active"] != true; ++i)
        Send("wait 1");
    ASSERT_EQ(Send("inspect LevelCompleted")["active"], true) << "the level was won";
    EXPECT_EQ(Send("store get Coins")["value"], coins);
    EXPECT_EQ(Send("store get Levels" + std::to_string(levels + 1))["value"], nullptr);
    EXPECT_EQ(Send("inspect OnClickDoubleCoins")["active"], false);
    EXPECT_EQ(Send("inspect LevelNoInComplete")["text"], "Short hop");

    // Failed, the panel names it the same way, and its skip leads home: it is the only one.
    Send("ad close");  // the win's full-screen ad, if one came
    ASSERT_EQ(Send("autopilot off")["ok"], true);
    const json restart = Send("click Restart");
    ASSERT_EQ(restart["ok"], true) << restart;
    Send("ad close");
    Send("wait 0.5");
    Send("drive 1 1");  // full lock right: into the cone and the fence
    for (int i = 0; i < 80 && Send("inspect LevelFailed")["active"] != true; ++i)
        Send("wait 0.1");
    Send("drive 0 0");
    ASSERT_EQ(Send("inspect LevelFailed")["active"], true)
        << "the car touched something: " << Send("vehicle") << Send("scene") << Send("ads");
    Send("ad close");
    EXPECT_EQ(Send("inspect LevelInFail")["text"], "Short hop") << "not Level " << levels + 1;
    EXPECT_EQ(Send("inspect LevelNoInFail")["text"], "My level 1");
    EXPECT_EQ(Send("inspect LevelNoNextInFail")["text"], "Garage");
}

TEST_F(EditorE2E, ABlockedLevelNamesTheCarAndTheObstacleAndIsNotSaved) {
    Build(kBlockedLayout);
    const json check = Send("editor check");
    ASSERT_EQ(check["ok"], true) << check;
    EXPECT_EQ(check["passed"], false);
    const auto& vehicles = content::LoadAllVehicles();
    ASSERT_TRUE(check["vehicle"].is_object()) << check;
    EXPECT_EQ(check["vehicle"]["index"], 0) << "the first car already fails";
    EXPECT_EQ(check["vehicle"]["name"], vehicles.front().name);
    ASSERT_TRUE(check["obstacle"].is_object()) << check;
    EXPECT_EQ(check["obstacle"]["index"], 1) << "the wall, not the cones";
    EXPECT_EQ(check["obstacle"]["kind"], "wall");
    const std::string reason = check["reason"];
    EXPECT_NE(reason.find(vehicles.front().name), std::string::npos) << reason;
    EXPECT_NE(reason.find("wall (obstacle 1)"), std::string::npos) << reason;

    const json refused = Send("editor save blocked");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["error"].get<std::string>().find("the check failed"), std::string::npos)
        << refused;
    EXPECT_NE(refused["error"].get<std::string>().find("wall"), std::string::npos) << refused;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "levels" / "blocked.json"));

    // Taking the wall away makes it winnable; an edit after the check needs a new check.
    ASSERT_EQ(Send("editor remove 1")["ok"], true);
    ASSERT_EQ(Send("editor check")["passed"], true);
    ASSERT_EQ(Send("editor place cone 4 18 0")["ok"], true);
    const json stale = Send("editor save open");
    EXPECT_EQ(stale["ok"], false);
    EXPECT_NE(stale["error"].get<std::string>().find("not been checked as it stands"),
              std::string::npos)
        << stale;
    EXPECT_EQ(Send("editor check status")["checked"], false);
}

TEST_F(EditorE2E, ConsoleAnswersAndRefusals) {
    struct Case {
        const char* line;
        const char* error;  // part of the error; null: answered ok
    } cases[] = {
        {"editor new", nullptr},
        {"editor place cone 2 10 0", nullptr},
        {"editor place tree 2 10 0", "unknown kind \"tree\""},
        {"editor place cone 2 ten 0", "usage: editor place"},
        {"editor place cone 50 10 0", "inside the lot"},
        {"editor place car 0 22 0", "overlap the bay"},
        {"editor spawn 0 22 0", "overlap the bay"},
        {"editor spawn 0 0 30", "0, 90, 180 or 270"},
        {"editor bay 0 1 0", "overlap the spawn"},
        {"editor move 5 1 1", "no obstacle 5"},
        {"editor remove x", "usage: editor remove I"},
        {"editor save ../../outside", "starts with a letter or a digit"},
        {"editor save up/../../outside", "letters, digits"},
        {"editor save a/b", "letters, digits"},
        {"editor save .hidden", "starts with a letter or a digit"},
        {"editor save waytoolongwaytoolongwaytoolongwaytoolong", "1 to 32"},
        {"editor save fine", "not been checked"},
        {"editor open nothing", "no own level is named"},
        {"editor export nothing out.json", "no own level is named"},
        {"editor frobnicate", "unknown editor command"},
        {"editor", "usage: editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const json answer = Send(c.line);
        if (!c.error) {
            EXPECT_EQ(answer["ok"], true) << answer;
            continue;
        }
        ASSERT_EQ(answer["ok"], false) << answer;
        EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos) << answer;
    }
    // Nothing was written anywhere but the game's own folder, and nothing there either.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "outside.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "levels"));
    const json shown = Send("editor show");
    ASSERT_EQ(shown["draft"]["obstacles"].size(), 1u) << "refused edits changed nothing";
    EXPECT_EQ(shown["draft"]["obstacles"][0]["kind"], "cone");
}

TEST_F(EditorE2E, ExportedLevelsImportAndBadOrUnwinnableFilesAreRefused) {
    Build(kQuickLayout);
    ASSERT_EQ(Send("editor check")["passed"], true);
    ASSERT_EQ(Send("editor save hop")["ok"], true);
    TempDir files;
    const auto exported = files.path() / "hop.json";
    ASSERT_EQ(Send("editor export hop " + exported.string())["ok"], true);
    EXPECT_EQ(Send("editor export hop " + exported.string())["ok"], false)
        << "an existing file is never overwritten";

    // Into another player's game: proved and stored under its file's name.
    TempDir other;
    auto [code, out] =
        RunGame("--data-dir " + Quoted(other.path()) + " --import-level " + Quoted(exported));
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("imported as \"hop\""), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(other.path() / "levels" / "hop.json"));
    // The same again: kept beside it, never over it.
    std::tie(code, out) =
        RunGame("--data-dir " + Quoted(other.path()) + " --import-level " + Quoted(exported));
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(other.path() / "levels" / "hop-2.json"));

    // A file the level reader refuses: the file and the field are named, nothing stored.
    const auto invalid = files.path() / "bad.json";
    {
        std::ofstream f(invalid);
        f << R"({"title":"Bad","hint":"","par":30,"lot":{"min":[-6,-6],"max":[6,22]},
               "finish":{"position":[0,0.6,16]},"obstacles":[{"kind":"tree","position":[1,0,5]}]})";
    }
    std::tie(code, out) =
        RunGame("--data-dir " + Quoted(other.path()) + " --import-level " + Quoted(invalid));
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("bad.json: obstacles[0].kind: unknown kind \"tree\""), std::string::npos)
        << out;

    // Too large to be a level: refused before it is read.
    const auto large = files.path() / "large.json";
    {
        std::ofstream f(large);
        f << std::string(300 * 1024, ' ');
    }
    std::tie(code, out) =
        RunGame("--data-dir " + Quoted(other.path()) + " --import-level " + Quoted(large));
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("larger than 256 KiB"), std::string::npos) << out;

    // A valid level no car can win: refused with the car and the obstacle.
    const auto blocked = files.path() / "walled.json";
    {
        std::ofstream f(blocked);
        f << R"({"title":"Walled","hint":"","par":30,"lot":{"min":[-6,-6],"max":[6,22]},
               "finish":{"position":[0,0.6,16.1],"size":[1,1.2,0.6],"bay":[3.4,6],
                         "bayOffset":[0,-2.1]},
               "obstacles":[{"kind":"wall","position":[0,0,7],"yaw":90,"size":[0.3,1.2,12]}]})";
    }
    std::tie(code, out) =
        RunGame("--data-dir " + Quoted(other.path()) + " --import-level " + Quoted(blocked));
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find("cannot be won"), std::string::npos) << out;
    EXPECT_NE(out.find("wall (obstacle 0)"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(other.path() / "levels" / "walled.json"));
    EXPECT_FALSE(std::filesystem::exists(other.path() / "levels" / "bad.json"));
}
