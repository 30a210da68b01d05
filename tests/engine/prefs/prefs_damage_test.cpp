// Damaged store files: the game still starts with a working (fresh) store, the old file is
// kept beside it under a new name, and one log line says where it went.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/damaged_file.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace prefs_test {
namespace {

using engine::Prefs;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PrefsDamageTest : public LogCapture {
  protected:
    fs::path StoreFile() const { return folder_.Path() / "progress.db"; }

    // A real store of several pages (a few hundred keys), flushed and closed.
    void MakeSavedStore() {
        auto store = Prefs::Open(folder_.Path());
        for (int i = 0; i < 300; ++i) {
            store->SetString("level " + std::to_string(i), std::string(200, 'a' + i % 26));
        }
        store->SetInt("coins", 1250);
        store.reset();
        TakeLog();
    }

    void Overwrite(std::size_t offset, std::size_t count, char byte) {
        std::string bytes = ReadBytes(StoreFile());
        ASSERT_LE(offset + count, bytes.size());
        bytes.replace(offset, count, count, byte);
        WriteBytes(StoreFile(), bytes);
    }

    TempFolder folder_;
};

TEST_F(PrefsDamageTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    constexpr std::size_t kPage = 4096;  // SQLite's default page size
    struct Case {
        const char* reason;
        std::function<void()> damage;
        bool withWal;  // a "-wal" companion lies next to the damaged file
    };
    const Case cases[] = {
        {"junk bytes",
         [this] {
             std::string junk;
             for (int i = 0; i < 500; ++i)
                 junk += "this is no save file ";
             WriteBytes(StoreFile(), junk);
         },
         false},
        {"junk bytes with a junk write-ahead log",
         [this] {
             WriteBytes(StoreFile(), std::string(8192, 'J'));
             WriteBytes(fs::path(StoreFile()) += "-wal", std::string(3000, 'W'));
         },
         true},
        {"truncated to a third",
         [this] {
             MakeSavedStore();
             fs::resize_file(StoreFile(), fs::file_size(StoreFile()) / 3);
         },
         false},
        {"a page in the middle scrambled",
         [this] {
             MakeSavedStore();
             Overwrite(4 * kPage, kPage, '\x5a');
         },
         false},
    };
    const std::regex asideName(R"(progress\.db\.damaged-\d{8}-\d{6}(-\d+)?)");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
        c.damage();
        const std::string damagedBytes = ReadBytes(StoreFile());
        const std::string walBytes = c.withWal ? ReadBytes(fs::path(StoreFile()) += "-wal") : "";

        auto store = Prefs::Open(folder_.Path());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_THAT(store->Dump(), IsEmpty());

        const fs::path aside = store->DamagedCopyPath();
        EXPECT_EQ(aside.parent_path(), folder_.Path());
        EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
        EXPECT_EQ(ReadBytes(aside), damagedBytes);
        if (c.withWal) {
            EXPECT_EQ(ReadBytes(fs::path(aside) += "-wal"), walBytes);
        }

        const std::vector<std::string> log = TakeLog();
        ASSERT_THAT(log, SizeIs(1));
        EXPECT_THAT(log[0], HasSubstr(StoreFile().string()));
        EXPECT_THAT(log[0], HasSubstr("damaged"));
        EXPECT_THAT(log[0], HasSubstr(aside.string()));

        // The fresh store is a real one: it keeps what it is given.
        store->SetInt("coins", 5);
        store.reset();
        auto reopened = Prefs::Open(folder_.Path());
        EXPECT_EQ(reopened->GetInt("coins"), 5);
        EXPECT_TRUE(reopened->DamagedCopyPath().empty());
        reopened.reset();
        EXPECT_THAT(TakeLog(), IsEmpty());

        // Besides the fresh store, only the damaged file and its companions are there (just
        // looking at a WAL-mode file makes SQLite add an empty -wal and a -shm).
        const std::string asideFile = aside.filename().string();
        for (const std::string& name : FileNames(folder_.Path())) {
            EXPECT_TRUE(name == "progress.db" || name == asideFile || name == asideFile + "-wal" ||
                        name == asideFile + "-shm")
                << name;
        }
    }
}

TEST_F(PrefsDamageTest, AnEmptyFileIsANewStoreNotDamage) {
    WriteBytes(StoreFile(), "");
    auto store = Prefs::Open(folder_.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->DamagedCopyPath().empty());
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetInt("coins"), 3);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(PrefsDamageTest, SetAsideNeverReusesAName) {
    const std::string stamp = "20240131-235959";
    const std::string base = "progress.db.damaged-" + stamp;
    struct Case {
        std::vector<std::string> existing;
        std::string expected;
        const char* reason;
    };
    const Case cases[] = {
        {{}, base, "first damaged file of that second"},
        {{base}, base + "-2", "an earlier copy is never overwritten"},
        {{base, base + "-2"}, base + "-3", "counts on"},
        {{base + "-wal"}, base + "-2", "a leftover companion takes the name too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
        for (const std::string& name : c.existing)
            WriteBytes(folder_.Path() / name, "earlier");
        WriteBytes(StoreFile(), "damaged");

        const engine::SetAsideResult result = engine::SetDamagedFileAside(StoreFile(), stamp);
        EXPECT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.movedTo, folder_.Path() / c.expected);
        EXPECT_EQ(ReadBytes(folder_.Path() / c.expected), "damaged");
        EXPECT_FALSE(fs::exists(StoreFile()));
        for (const std::string& name : c.existing) {
            EXPECT_EQ(ReadBytes(folder_.Path() / name), "earlier") << name;
        }
    }
}

TEST_F(PrefsDamageTest, SetAsideTakesTheCompanionsAlong) {
    WriteBytes(StoreFile(), "main");
    WriteBytes(fs::path(StoreFile()) += "-wal", "log");
    WriteBytes(fs::path(StoreFile()) += "-shm", "index");

    const engine::SetAsideResult result =
        engine::SetDamagedFileAside(StoreFile(), "20240101-000000");
    EXPECT_TRUE(result.Ok()) << result.error;
    const std::string base = "progress.db.damaged-20240101-000000";
    EXPECT_THAT(FileNames(folder_.Path()), ElementsAre(base, base + "-shm", base + "-wal"));
    EXPECT_EQ(ReadBytes(folder_.Path() / (base + "-wal")), "log");
    EXPECT_EQ(ReadBytes(folder_.Path() / (base + "-shm")), "index");
}

}  // namespace
}  // namespace prefs_test
