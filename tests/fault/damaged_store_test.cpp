// The store file damaged between two sessions (cut short, filled with junk, made read-only)
// or its folder missing: the game starts and plays (the garage, then a level), a damaged
// file is kept aside byte for byte, and the log holds exactly one clear line about it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "fault_support.h"
#include "game_child.h"

using nlohmann::json;
using spoton_fault::GameChild;
using spoton_fault::ScratchDir;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string SeededJunk(std::size_t size) {
    std::mt19937 rng(99);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(rng());
    return bytes;
}

// Store files kept aside as damaged (their -wal/-shm companions, if any, not counted).
std::vector<fs::path> KeptAside(const fs::path& dir) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool companion =
            name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.rfind("progress.db.damaged-", 0) == 0 && !companion)
            kept.push_back(entry.path());
    }
    return kept;
}

// A `store get` value: the coins, or null for none saved.
json Coins(int coins) {
    return coins ? json(coins) : json(nullptr);
}

// A session of a player who has played: the garage seeded the store, 1234 coins saved.
void PlayAndQuit(const fs::path& dataDir) {
    GameChild game(dataDir);
    game.Send("wait 3.2");
    ASSERT_EQ(game.Send("store set CC 1234")["ok"], true);
    ASSERT_EQ(game.Send("quit")["ok"], true);
    ASSERT_EQ(game.CloseAndWait(), 0);
}

// The game reaches the garage and then loads level 1, as a player's tap on it does.
void ExpectItPlays(GameChild& game) {
    game.Send("wait 3.2");
    ASSERT_EQ(game.Send("scene")["name"], "Garage");
    EXPECT_EQ(game.Send("click OnPlay")["ok"], true);
    EXPECT_EQ(game.Send("click LevelButton0")["ok"], true);
    game.Send("wait 0.5");
    EXPECT_EQ(game.Send("scene")["name"], "GamePlay");
    EXPECT_EQ(game.Send("vehicle")["exists"], true);
    game.Send("drive 1 0");
    EXPECT_EQ(game.Send("wait 1")["ok"], true);
}

struct Case {
    const char* what;  // the damage, as the test's name
    // Damages the saved store in `dataDir` (or the folder itself); the game then gets
    // `gameDir` as its data folder.
    std::function<void(const fs::path& dataDir)> damage;
    const char* gameDir;   // the data folder the game is given, under the scratch folder
    const char* logWords;  // a word the one log line holds; null: no line at all
    bool keptAside;        // the old file is kept beside under a damaged-… name
    int coinsSeen;         // CC the game reads at the start of the session
    bool nextStartKeeps;   // what this session wrote is there at the next start
    bool plainFileRights;  // held to file permissions (root's rights dropped)
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

const fs::path kSaved = "saved";

class DamagedStore : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedStore, TheGameStartsAndPlaysWithOneLogLine) {
    const Case& c = GetParam();
    ScratchDir scratch;
    const fs::path saved = scratch.path() / kSaved;
    PlayAndQuit(saved);
    const std::string before = ReadBytes(saved / "progress.db");
    c.damage(saved);
    const std::string damaged = ReadBytes(saved / "progress.db");
    const fs::path gameDir = scratch.path() / c.gameDir;

    {
        GameChild game(gameDir, {.plainFileRights = c.plainFileRights});
        const json first = game.Send("store get CC");
        if (first.is_null() && game.CloseAndWait() == GameChild::kCannotDropRights)
            GTEST_SKIP() << "cannot give up root's file rights here";
        EXPECT_EQ(first["value"], Coins(c.coinsSeen));
        ExpectItPlays(game);
        const auto lines = spoton_fault::StoreLogLines(game.Send("log"));
        if (c.logWords) {
            ASSERT_EQ(lines.size(), 1u) << "one line about the store";
            EXPECT_NE(lines[0].find(c.logWords), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(gameDir.string()), std::string::npos) << "names the place";
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{});
        }
        EXPECT_EQ(game.Send("store set CC 77")["ok"], true);
        EXPECT_EQ(game.Send("quit")["ok"], true);
        EXPECT_EQ(game.CloseAndWait(), 0);
    }

    if (fs::is_directory(saved)) {
        const auto kept = KeptAside(saved);
        if (c.keptAside) {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(ReadBytes(kept[0]), damaged) << "kept byte for byte";
        } else {
            EXPECT_EQ(kept.size(), 0u);
        }
        if (c.plainFileRights) {
            EXPECT_EQ(ReadBytes(saved / "progress.db"), before) << "a read-only file is untouched";
        }
    }
    // The next start, with the damage gone or left as it was.
    GameChild again(gameDir, {.plainFileRights = c.plainFileRights});
    EXPECT_EQ(again.Send("store get CC")["value"], c.nextStartKeeps ? json(77) : Coins(c.coinsSeen))
        << "the session's last write";
    if (c.nextStartKeeps) {
        EXPECT_EQ(spoton_fault::StoreLogLines(again.Send("log")), std::vector<std::string>{});
    }
}

void Truncate(const fs::path& dir, std::size_t size) {
    fs::resize_file(dir / "progress.db", size);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStore,
    ::testing::Values(
        Case{"cut short inside the header", [](const fs::path& d) { Truncate(d, 60); }, "saved",
             "damaged", true, 0, true, false},
        Case{"cut short in the middle of a page",
             [](const fs::path& d) { Truncate(d, 1024 + 300); }, "saved", "damaged", true, 0, true,
             false},
        Case{"junk with a database header",
             [](const fs::path& d) {
                 WriteBytes(d / "progress.db",
                            std::string("SQLite format 3\0", 16) + SeededJunk(8192));
             },
             "saved", "damaged", true, 0, true, false},
        Case{"seeded random junk",
             [](const fs::path& d) { WriteBytes(d / "progress.db", SeededJunk(20000)); }, "saved",
             "damaged", true, 0, true, false},
        Case{"read-only file",
             [](const fs::path& d) {
                 fs::permissions(d / "progress.db", fs::perms::owner_read | fs::perms::group_read |
                                                        fs::perms::others_read);
             },
             "saved", "read-only", false, 1234, false, true},
        Case{"read-only folder",
             [](const fs::path& d) {
                 fs::permissions(
                     d, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                     fs::perm_options::remove);
             },
             "saved", "read-only", false, 1234, false, true},
        Case{"its folder missing", [](const fs::path&) {}, "gone/deeper", nullptr, false, 0, true,
             false},
        Case{"its folder is a file",
             [](const fs::path& d) { WriteBytes(d.parent_path() / "taken", "a file"); },
             "taken/spoton", "save folder", false, 0, false, false}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
