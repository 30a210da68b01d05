// The console under hostile input and failing output: an input line with no end, a
// screenshot that cannot be written, a drag under a full-screen ad.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "fault_support.h"
#include "game_child.h"
#include "store_file.h"

using nlohmann::json;
using spoton_fault::GameChild;
using spoton_fault::GameChildOptions;
using spoton_fault::ScratchDir;
namespace fs = std::filesystem;

namespace {

// The most a game may grow while it reads a script that has no end of line: a few times
// the console's 4 MiB line limit, nothing like the bytes it has read.
constexpr long kMaxGrowthKiB = 24 * 1024;
// How far into the endless line the game is followed.
constexpr long long kBytesToRead = 160LL * 1024 * 1024;

TEST(HostileConsole, AScriptWithNoEndOfLineDoesNotGrowTheGame) {
    ScratchDir dir;
    // How big a game is that has just started and answered a command.
    long baseline = 0;
    {
        GameChild idle(dir.path() / "idle");
        ASSERT_TRUE(idle.Send("scene")["ok"].get<bool>());
        baseline = idle.MemoryKiB("VmHWM").value_or(0);
    }
    ASSERT_GT(baseline, 0);

    GameChildOptions options;
    options.extraArgs = {"--script", "/dev/zero"};
    GameChild game(dir.path() / "zeros", options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    long long read = 0;
    while (game.running() && std::chrono::steady_clock::now() < deadline) {
        read = game.BytesRead().value_or(0);
        if (read >= kBytesToRead)
            break;
        const long size = game.MemoryKiB("VmHWM").value_or(0);
        // Stop early where the fault shows: no need to let the game eat the machine.
        if (size > baseline + 4 * kMaxGrowthKiB)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const long peak = game.MemoryKiB("VmHWM").value_or(0);
    game.Kill();
    EXPECT_GE(read, kBytesToRead) << "the game kept reading";
    EXPECT_LE(peak - baseline, kMaxGrowthKiB)
        << "peak " << peak << " KiB after reading " << read << " bytes; idle game " << baseline;
    // One refusal per line, and this line never ends: exactly one answer.
    const std::vector<json> answers = game.DrainAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], json({{"ok", false}, {"error", "line too long"}}));
}

TEST(HostileConsole, AnOverLongLineIsRefusedAndTheNextOneRuns) {
    ScratchDir dir;
    GameChild game(dir.path());
    game.SendRaw(std::string(5 * 1024 * 1024, 'x') + "\n");
    EXPECT_EQ(game.ReadAnswer(), json({{"ok", false}, {"error", "line too long"}}));
    EXPECT_EQ(game.Send("scene")["name"], "Splash");
}

TEST(HostileConsole, AScreenshotThatCannotBeWrittenIsAnError) {
    ScratchDir dir;
    GameChild game(dir.path());
    const json first = game.Send("screenshot " + (dir.path() / "shot.png").string());
    if (first["ok"] != true)
        GTEST_SKIP() << "no GL context here: " << first;
    EXPECT_GT(fs::file_size(dir.path() / "shot.png"), 1000u);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/full", "every write fails: the disk is full"},
        {(dir.path() / "missing" / "shot.png").string(), "no such folder"},
        {dir.path().string(), "a folder, not a file"},
    };
    for (const auto& c : cases) {
        const json answer = game.Send("screenshot " + c.path);
        EXPECT_EQ(answer["ok"], false) << c.reason << ": " << answer;
        EXPECT_NE(answer.value("error", "").find("cannot write " + c.path), std::string::npos)
            << answer;
    }
}

TEST(HostileConsole, ADragUnderAFullScreenAdIsRefusedAsAClickIs) {
    ScratchDir dir;
    GameChild game(dir.path());
    game.Send("wait 3.5");
    ASSERT_EQ(game.Send("scene")["name"], "Garage");
    EXPECT_EQ(game.Send("pointer drag ShowroomCamera 40 0"), json({{"ok", true}}));
    ASSERT_EQ(game.Send("click OnClickRewardCoinInMenu")["ok"], true);
    ASSERT_EQ(game.Send("ads")["video"]["showing"], true);
    EXPECT_EQ(game.Send("pointer drag ShowroomCamera 40 0"),
              json({{"ok", false}, {"error", "covered by an ad"}}));
    EXPECT_EQ(game.Send("pointer up ShowroomCamera"),
              json({{"ok", false}, {"error", "covered by an ad"}}));
    EXPECT_EQ(game.Send("ad skip")["ok"], true);
    EXPECT_EQ(game.Send("pointer drag ShowroomCamera 40 0"), json({{"ok", true}}));
}

// A key that a hand edit stored as SQL text ('CC') is not the key the game reads (the game's
// keys are bytes): `store get` and `store dump` show what the game sees, not the row.
TEST(HostileConsole, StoreGetAnswersWhatTheGameReads) {
    ScratchDir dir;
    {
        GameChild game(dir.path());
        game.Send("store set Sound 1");
        game.Send("quit");
    }
    ASSERT_EQ(spoton_fault::EditStoreFile(spoton_fault::StoreFileIn(dir.path()),
                                          "INSERT INTO prefs VALUES ('CC', 99999),"
                                          " (CAST('Music' AS BLOB), 'loud')"),
              "");
    GameChild game(dir.path());
    EXPECT_EQ(game.Send("store get CC")["value"], nullptr);
    EXPECT_EQ(game.Send("store get Music")["value"], "loud");
    EXPECT_EQ(game.Send("store dump")["store"], json({{"Music", "loud"}, {"Sound", 1}}));
    game.Send("wait 3.5");
    EXPECT_EQ(game.Send("inspect TotalCoins")["text"], "0") << "the game reads no coins";
    EXPECT_EQ(game.Send("store set CC 5")["ok"], true);
    EXPECT_EQ(game.Send("store get CC")["value"], 5);
}

// A data folder whose path is too long for the store: the game plays in memory, says so in
// its log with the reason, and shows the player that progress cannot be saved.
TEST(HostileConsole, ADataFolderPathTooLongToSaveIsToldToThePlayer) {
    ScratchDir dir;
    fs::path deep = dir.path();
    while (deep.string().size() < 520)
        deep /= std::string(60, 'd');
    GameChild game(deep);
    game.Send("frames 2");
    EXPECT_EQ(game.Send("inspect SaveNoticePanel")["activeInHierarchy"], true);
    EXPECT_EQ(game.Send("inspect SaveNoticeText")["text"], "Progress cannot be saved right now");
    bool said = false;
    for (const auto& line : spoton_fault::StoreLogLines(game.Send("log")))
        said = said || line.find("shorter path") != std::string::npos;
    EXPECT_TRUE(said);
    game.Send("wait 3.5");
    EXPECT_EQ(game.Send("scene")["name"], "Garage") << "the game plays on";
    EXPECT_EQ(game.Send("inspect SaveNoticePanel")["activeInHierarchy"], true)
        << "still up in the garage, above its UI";
    game.Send("wait 3");
    EXPECT_EQ(game.Send("inspect SaveNoticePanel")["activeInHierarchy"], false)
        << "the notice has gone after a few seconds";
}

}  // namespace
