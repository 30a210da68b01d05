// The store under failing I/O, through the real game: a scripted session (splash, garage
// with its first-run seeding, settings, a coin reward that flushes, a level started) is run
// once to count the store's file calls, then again with each call in turn failing (alone,
// and as a burst of three: the write and its retry and more). After each run the store
// file is read back: every write the game made (the session's last view of the store) is
// in it, or the player was told that progress could not be saved; and a single failing
// call loses nothing at all (the store tries again).
//
// Also: the disk filling up during a session and clearing again (a win's coins kept in
// memory meanwhile, the player told, everything saved once there is room).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "fault_support.h"
#include "faulty_vfs.h"
#include "game/garage/main_menu.h"
#include "game/progress/save_notice.h"
#include "tests/support/file_size_cap.h"

using spoton_fault::FaultyVfs;
using spoton_fault::ScratchDir;
namespace fs = std::filesystem;

namespace {

// The session: what a player does in a first minute, through the console.
const std::vector<std::string> kSession = {
    "wait 3.5",  // splash, then the garage: the first-run seeding
    "click MusicSystem0",
    "click SetControls2",
    "store set CC 1200",
    "click OnClickRewardCoinInMenu",
    "ad finish",  // the reward pays 200 or 250 coins and flushes
    "wait 3.2",
    "store sets NumberPlate0 SPOT-0N",
    "click OnPlay",
    "click LevelButton0",  // "SelectedLevel", then the driving scene
    "ad close",
    "wait 0.5",
    "quit",  // flushes
};

struct SessionResult {
    std::vector<engine::PrefsEntry> seen;  // the store as the game last saw it
    bool told = false;                     // the save notice came up
    std::vector<std::string> failedCommands;
};

bool Told(app::GameApp& game) {
    engine::GameObject* notice = game.engine().world().Find("SaveNotice", true);
    auto* component = notice ? notice->GetComponent<game::SaveNotice>() : nullptr;
    return component && component->told();
}

SessionResult RunSession(const fs::path& dataDir) {
    SessionResult result;
    app::GameOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = 3;
    app::GameApp* appPtr = nullptr;
    app::GameApp game(options,
                      [&appPtr] { appPtr->engine().Tick(engine::Engine::kHeadlessFrameNanos); });
    appPtr = &game;
    game.Launch();
    for (const std::string& command : kSession) {
        if (command == "quit")
            result.seen = game.engine().Get<engine::Prefs>().Dump();
        const auto answer = game.console().Execute(command);
        if (!answer || answer->find("\"ok\":true") == std::string::npos)
            result.failedCommands.push_back(command + " -> " + answer.value_or("none"));
    }
    result.told = Told(game);
    return result;
}

std::vector<engine::PrefsEntry> ReadBack(const fs::path& dataDir) {
    FaultyVfs::Arm(0);
    return engine::Prefs::Open(dataDir)->Dump();
}

std::string Describe(const std::vector<engine::PrefsEntry>& entries) {
    std::string out;
    for (const auto& e : entries)
        out += e.key + "=" +
               (e.kind == engine::PrefsKind::Int ? std::to_string(e.intValue) : e.stringValue) +
               " ";
    return out;
}

class StoreIoFaults : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { FaultyVfs::Install(); }
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    void TearDown() override {
        FaultyVfs::Arm(0);
        engine::Log::SetEchoToStderr(true);
    }

    struct Outcome {
        bool told = false;    // the player was told
        bool lost = false;    // some write did not reach the file
        std::string failure;  // the first failed call
    };
    // Runs the session with calls first .. first + burst - 1 failing; checks the promise.
    Outcome FailAt(int64_t first, int64_t burst) {
        ScratchDir dir;
        FaultyVfs::Arm(first, burst);
        const SessionResult session = RunSession(dir.path());
        const std::string failure = FaultyVfs::FirstFailure();
        const std::vector<engine::PrefsEntry> saved = ReadBack(dir.path());
        SCOPED_TRACE("failing call " + std::to_string(first) + " (" + failure + "), burst " +
                     std::to_string(burst));
        EXPECT_TRUE(session.failedCommands.empty())
            << "the session plays on: " << session.failedCommands.front();
        if (saved != session.seen) {
            EXPECT_TRUE(session.told)
                << "writes lost without a word\n  the game saw: " << Describe(session.seen)
                << "\n  the file holds: " << Describe(saved);
            // One failing call alone is met by trying again: nothing may be lost at all.
            EXPECT_GT(burst, 1) << "a single failed call lost writes";
        }
        return {session.told, saved != session.seen, failure};
    }
};

TEST_F(StoreIoFaults, EveryWriteSurvivesAFailingCallOrThePlayerIsTold) {
    ScratchDir dry;
    FaultyVfs::Arm(0);
    const SessionResult clean = RunSession(dry.path());
    const int64_t calls = FaultyVfs::Calls();
    ASSERT_TRUE(clean.failedCommands.empty()) << clean.failedCommands.front();
    ASSERT_FALSE(clean.told);
    ASSERT_EQ(ReadBack(dry.path()), clean.seen);
    ASSERT_GT(calls, 20) << "the session reaches the file";

#ifdef SPOTON_LONG_TESTS
    const int64_t step = 1;  // every call
#else
    // A sample for every run of the suite: the first calls (opening), then spread over
    // the session, and the last ones (the quit's flush and close).
    const int64_t step = std::max<int64_t>(1, calls / 24);
#endif
    std::vector<int64_t> picks;
    for (int64_t i = 1; i <= calls; i += (i <= 6 || i > calls - 4) ? 1 : step)
        picks.push_back(i);
    int told = 0, lost = 0, runs = 0;
    std::map<std::string, int> lostAt;  // the first failed call of the runs that lost writes
    for (int64_t burst : {1, 3}) {
        for (int64_t first : picks) {
            const Outcome outcome = FailAt(first, burst);
            told += outcome.told ? 1 : 0;
            lost += outcome.lost ? 1 : 0;
            if (outcome.lost)
                ++lostAt[outcome.failure +
                         (burst > 1 ? " (a burst of " + std::to_string(burst) + ")" : "")];
            ++runs;
            if (HasFailure())
                return;
        }
    }
    std::cout << "store I/O faults: " << calls << " file calls in the session; " << runs
              << " runs (" << picks.size() << " failing calls, alone and in bursts of 3); the"
              << " player was told in " << told << "; writes were lost (all told) in " << lost
              << "\n";
    for (const auto& [call, count] : lostAt)
        std::cout << "  lost (told), first failed call " << call << ": " << count << " runs\n";
}

// The disk fills up in the middle of a session (no file may grow) and clears again: the
// coins paid meanwhile are kept in memory, the player is told once, and the first write
// once there is room saves everything.
TEST_F(StoreIoFaults, ADiskThatFillsUpAndClearsLosesNothingAndSaysSo) {
    ScratchDir dir;
    FaultyVfs::Arm(0);
    app::GameOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    app::GameApp* appPtr = nullptr;
    auto game = std::make_unique<app::GameApp>(
        options, [&appPtr] { appPtr->engine().Tick(engine::Engine::kHeadlessFrameNanos); });
    appPtr = game.get();
    game->Launch();
    auto run = [&](const std::string& command) {
        const auto answer = game->console().Execute(command);
        EXPECT_NE(answer.value_or("").find("\"ok\":true"), std::string::npos)
            << command << " -> " << answer.value_or("none");
    };
    run("wait 3.5");
    run("store set CC 1000");
    engine::GameObject* notice = game->engine().world().Find("SaveNoticePanel", true);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeInHierarchy());

    const fs::path wal = spoton_fault::StoreFileIn(dir.path()).string() + "-wal";
    spoton_test::FileSizeCap full(fs::file_size(wal));
    ASSERT_TRUE(full.on());
    game::MainMenu::Instance(game->engine())
        ->RewardCoins(250);  // as a watched video pays: add, then flush
    run("frames 1");
    full.Lift();

    EXPECT_TRUE(notice->activeInHierarchy()) << "the player is told at once";
    auto* text = game->engine().world().Find("SaveNoticeText", true)->GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "Progress cannot be saved right now");
    EXPECT_EQ(game->engine().Get<engine::Prefs>().GetInt("CC"), 1250);
    run("wait 7");
    EXPECT_FALSE(notice->activeInHierarchy()) << "a few seconds, then out of the way";

    run("store set Sound 0");  // room again: this write and the coins reach the file
    EXPECT_TRUE(game->engine().Get<engine::Prefs>().IsPersistent());
    EXPECT_FALSE(game->engine().Get<engine::Prefs>().CannotSave());
    run("wait 1");
    EXPECT_FALSE(notice->activeInHierarchy());

    // What the next launch finds.
    const std::vector<engine::PrefsEntry> seen = game->engine().Get<engine::Prefs>().Dump();
    game.reset();
    const auto store = engine::Prefs::Open(dir.path());
    EXPECT_EQ(store->GetInt("CC"), 1250);
    EXPECT_EQ(store->GetInt("Sound"), 0);
    EXPECT_EQ(store->Dump(), seen);
}

}  // namespace
