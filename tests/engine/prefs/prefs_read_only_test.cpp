// Files the store may read but not write (or not even read): saved values still count where
// possible, the session's changes live in memory, and the log gets one line, not one per
// write.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"
#include "tests/support/file_size_cap.h"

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
// The disk fills up for a while (no file may grow), then has room again: the writes made
// meanwhile are kept in memory, and the first write or flush that the file takes again
// saves every one of them. Nothing is lost once there is room.
TEST_F(PrefsReadOnlyTest, WritesRefusedForAWhileAreSavedOnceTheFileTakesThemAgain) {
    enum class BackBy { NextWrite, Flush, Closing };
    for (BackBy back : {BackBy::NextWrite, BackBy::Flush, BackBy::Closing}) {
        SCOPED_TRACE(int(back));
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
        auto store = Prefs::Open(folder_.Path());
        store->SetInt("coins", 1);
        store->SetString("car", "green");
        const fs::path wal = fs::path(StoreFile()) += "-wal";
        ASSERT_TRUE(fs::exists(wal));
        EXPECT_FALSE(store->CannotSave());

        // No file may grow any more: the next commit cannot append to the write-ahead log.
        spoton_test::FileSizeCap full(fs::file_size(wal));
        ASSERT_TRUE(full.on());
        store->SetInt("coins", 2);
        store->SetString("car", "yellow");
        store->SetInt("level", 3);
        store->Flush();  // no room for that either
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->CannotSave()) << "the player is to be told";
        EXPECT_EQ(store->GetInt("coins"), 2);
        EXPECT_EQ(store->GetString("car"), "yellow");
        EXPECT_EQ(store->GetInt("level"), 3);
        std::vector<std::string> log = TakeLog();
        ASSERT_THAT(log, SizeIs(1)) << "logged once, not once per write";
        EXPECT_THAT(log[0], HasSubstr("cannot write to store file"));
        full.Lift();

        // Room again.
        if (back == BackBy::NextWrite) {
            store->SetInt("level", 4);
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_FALSE(store->CannotSave());
        } else if (back == BackBy::Flush) {
            store->Flush();
            EXPECT_TRUE(store->IsPersistent());
        }
        store.reset();
        log = TakeLog();
        ASSERT_THAT(log, SizeIs(1));
        EXPECT_THAT(log[0], HasSubstr("takes writes again"));

        store = Prefs::Open(folder_.Path());
        EXPECT_EQ(store->GetInt("coins"), 2);
        EXPECT_EQ(store->GetString("car"), "yellow");
        EXPECT_EQ(store->GetInt("level"), back == BackBy::NextWrite ? 4 : 3);
        EXPECT_TRUE(store->IsPersistent());
        store.reset();
        EXPECT_THAT(TakeLog(), IsEmpty());
    }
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
