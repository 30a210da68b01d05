// Files the store may read but not write (or not even read): saved values still count where
// possible, the session's changes live in memory, and the log gets one line, not one per
// write.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace prefs_test {
namespace {

using engine::Prefs;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PrefsReadOnlyTest : public LogCapture {
  protected:
    fs::path StoreFile() const { return folder_.Path() / "progress.db"; }

    void MakeSavedStore() {
        auto store = Prefs::Open(folder_.Path());
        store->SetInt("coins", 7);
        store->SetString("car", "green");
    }

    // Several writes of both kinds, each read back at once.
    static void PlayASession(Prefs& store) {
        for (int32_t coins = 8; coins < 12; ++coins) {
            store.SetInt("coins", coins);
            EXPECT_EQ(store.GetInt("coins"), coins);
        }
        store.SetString("car", "yellow");
        store.SetInt("level", 3);
        EXPECT_EQ(store.GetString("car"), "yellow");
        EXPECT_EQ(store.GetInt("level"), 3);
        store.Flush();
    }

    TempFolder folder_;
};

TEST_F(PrefsReadOnlyTest, ReadOnlyPlacesAreReadAndChangesStayInMemory) {
    struct Case {
        const char* reason;
        fs::path target;  // made read-only
    };
    const Case cases[] = {
        {"read-only store file", StoreFile()},
        {"read-only save folder", folder_.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        MakeSavedStore();
        const std::string savedBytes = ReadBytes(StoreFile());
        TakeLog();
        fs::permissions(c.target,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        {
            PlainFileRights rights;
            if (!rights.Held())
                GTEST_SKIP() << "cannot give up root's file rights here";

            auto store = Prefs::Open(folder_.Path());
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_EQ(store->GetInt("coins"), 7);
            EXPECT_EQ(store->GetString("car"), "green");
            PlayASession(*store);

            const std::vector<std::string> log = TakeLog();
            ASSERT_THAT(log, SizeIs(1));
            EXPECT_THAT(log[0], HasSubstr(StoreFile().string()));
            EXPECT_THAT(log[0], HasSubstr("read-only"));

            // Next start: the file still holds the saved values, untouched.
            store = Prefs::Open(folder_.Path());
            EXPECT_EQ(store->GetInt("coins"), 7);
            EXPECT_FALSE(store->HasKey("level"));
        }
        EXPECT_EQ(ReadBytes(StoreFile()), savedBytes);
        fs::permissions(c.target, fs::perms::owner_write, fs::perm_options::add);
        TakeLog();
    }
}

TEST_F(PrefsReadOnlyTest, AFileThatCannotBeReadIsSetAside) {
    WriteBytes(StoreFile(), "progress the player cannot read");
    fs::permissions(StoreFile(), fs::perms::none);
    fs::path aside;
    {
        PlainFileRights rights;
        if (!rights.Held())
            GTEST_SKIP() << "cannot give up root's file rights here";
        auto store = Prefs::Open(folder_.Path());
        EXPECT_TRUE(store->IsPersistent());
        aside = store->DamagedCopyPath();
        store->SetInt("coins", 1);
        EXPECT_EQ(store->GetInt("coins"), 1);
    }
    ASSERT_FALSE(aside.empty());
    fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(aside), "progress the player cannot read");
    const std::vector<std::string> log = TakeLog();
    ASSERT_THAT(log, SizeIs(1));
    EXPECT_THAT(log[0], HasSubstr(aside.string()));
}

// The disk fills up mid-session (simulated with a file size limit): the write that no longer
// fits, and every one after it, is kept in memory and the game plays on.
TEST_F(PrefsReadOnlyTest, WritesRefusedLaterMoveTheSessionToMemory) {
    auto store = Prefs::Open(folder_.Path());
    store->SetInt("coins", 1);
    store->SetString("car", "green");
    const fs::path wal = fs::path(StoreFile()) += "-wal";
    ASSERT_TRUE(fs::exists(wal));

    // No file may grow any more: the next commit cannot append to the write-ahead log.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    full.rlim_cur = fs::file_size(wal);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    store->SetInt("coins", 2);
    store->SetString("car", "yellow");
    store->SetInt("level", 3);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(store->GetString("car"), "yellow");
    EXPECT_EQ(store->GetInt("level"), 3);
    store->SetInt("level", 4);  // still memory, not logged again
    const std::vector<std::string> log = TakeLog();
    ASSERT_THAT(log, SizeIs(1));
    EXPECT_THAT(log[0], HasSubstr("cannot write to store file"));
    store.reset();

    // What reached the disk before it filled up is intact; the rest was memory only.
    store = Prefs::Open(folder_.Path());
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_EQ(store->GetString("car"), "green");
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// While the game runs, its store file belongs to it alone.
TEST_F(PrefsReadOnlyTest, AFileInUseGivesAnInMemoryStore) {
    auto owner = Prefs::Open(folder_.Path());
    owner->SetInt("coins", 9);

    auto second = Prefs::Open(folder_.Path());
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_TRUE(second->DamagedCopyPath().empty());
    second->SetInt("coins", 1);
    EXPECT_EQ(second->GetInt("coins"), 1);
    const std::vector<std::string> log = TakeLog();
    ASSERT_THAT(log, SizeIs(1));
    EXPECT_THAT(log[0], HasSubstr("in use"));

    EXPECT_EQ(owner->GetInt("coins"), 9);
    owner->SetInt("coins", 10);
    second.reset();
    owner.reset();
    EXPECT_EQ(Prefs::Open(folder_.Path())->GetInt("coins"), 10);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

}  // namespace
}  // namespace prefs_test
