// Files at the store's path that are not what they seem: another program's database (even
// one carrying our mark, with a trigger or view added), a link to somewhere else, a sound
// store in another text encoding, a read-only store whose newest values are still in its
// write-ahead log, a damaged store whose set-aside is cut short, a path too long for SQLite.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/damaged_file.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace prefs_test {
namespace {

using engine::Prefs;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// What this game's store declares; a file made with it is ours in every respect.
constexpr const char* kOurSchema =
    "CREATE TABLE prefs (key BLOB NOT NULL PRIMARY KEY, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1397772116;"
    "PRAGMA user_version = 1;";

// `bytes` as an SQL blob literal (x'...'), the same in every text encoding.
std::string Blob(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "x'";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
    return out + "'";
}

// Runs `sql` on `file` as another program (or a hand edit) would.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << "\n"
        << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

class PrefsHostileTest : public LogCapture {
  protected:
    fs::path StoreFile() const { return folder_.Path() / "progress.db"; }
    void Fresh() {
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
        TakeLog();
    }
    // A session that writes and flushes, as the game does.
    static void PlayASession(Prefs& store) {
        store.SetInt("CC", 500);
        store.SetString("NumberPlate0", "SPOT");
        store.Flush();
        EXPECT_EQ(store.GetInt("CC"), 500) << "the session still plays, in memory";
    }
    TempFolder folder_;
};

TEST_F(PrefsHostileTest, AnotherProgramsDatabaseIsLeftUntouched) {
    const struct {
        const char* reason;
        std::string sql;
        const char* named;  // what the log line names
    } cases[] = {
        {"another program with a prefs table of its own",
         "CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('a', 1.5);",
         "table prefs"},
        {"our layout, but another program's mark",
         std::string(kOurSchema) + "PRAGMA application_id = 42;", "0x0000002a"},
        {"our layout without our mark",
         "CREATE TABLE prefs (key BLOB NOT NULL PRIMARY KEY,"
         " value NOT NULL) WITHOUT ROWID;",
         "0x00000000"},
        {"our store with a trigger that wipes it on the first write",
         std::string(kOurSchema) + "INSERT INTO prefs VALUES (CAST('CC' AS BLOB), 7000);"
                                   "CREATE TRIGGER wipe AFTER INSERT ON prefs"
                                   " BEGIN DELETE FROM prefs; END;",
         "trigger wipe"},
        {"our store with a view",
         std::string(kOurSchema) + "CREATE VIEW coins AS SELECT * FROM prefs;", "view coins"},
        {"our store with a table added",
         std::string(kOurSchema) + "CREATE TABLE extra (x); INSERT INTO extra VALUES (1);",
         "table extra"},
        {"another program's empty database with its mark", "PRAGMA application_id = 7;",
         "no tables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Fresh();
        Sql(StoreFile(), c.sql);
        const std::string before = ReadBytes(StoreFile());
        {
            auto store = Prefs::Open(folder_.Path());
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_TRUE(store->CannotSave());
            EXPECT_TRUE(store->DamagedCopyPath().empty()) << "sound: not set aside";
            EXPECT_EQ(store->GetInt("CC"), 0) << "nothing of it is read as progress";
            PlayASession(*store);
            const std::vector<std::string> log = TakeLog();
            ASSERT_THAT(log, SizeIs(1));
            EXPECT_THAT(log[0], HasSubstr("another program"));
            EXPECT_THAT(log[0], HasSubstr("left untouched"));
            EXPECT_THAT(log[0], HasSubstr(c.named));
        }
        EXPECT_EQ(ReadBytes(StoreFile()), before) << "not one byte changed";
        EXPECT_EQ(FileNames(folder_.Path()), std::vector<std::string>{"progress.db"})
            << "no journal, no log, nothing set aside";
    }
}

TEST_F(PrefsHostileTest, ASoundStoreInAnotherTextEncodingIsNotDamaged) {
    for (const char* encoding : {"UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        Fresh();
        Sql(StoreFile(), std::string("PRAGMA encoding = '") + encoding + "';" + kOurSchema +
                             "PRAGMA journal_mode = WAL;"
                             "INSERT INTO prefs VALUES (" +
                             Blob("CC") + ", 1234);" + "INSERT INTO prefs VALUES (" +
                             Blob("NumberPlate0") + ", " + Blob("SPOT") + ");");
        auto store = Prefs::Open(folder_.Path());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->DamagedCopyPath().empty());
        EXPECT_EQ(store->GetInt("CC"), 1234);
        EXPECT_EQ(store->GetString("NumberPlate0"), "SPOT");
        store->SetInt("CC", 1300);
        store.reset();
        EXPECT_EQ(Prefs::Open(folder_.Path())->GetInt("CC"), 1300);
        EXPECT_THAT(TakeLog(), IsEmpty());
    }
}

TEST_F(PrefsHostileTest, ALinkAtTheStoresPathIsNotFollowed) {
    TempFolder elsewhere;
    const fs::path target = elsewhere.Path() / "someone-elses.db";
    const struct {
        const char* reason;
        bool targetExists;
        const char* linkName;  // which name is the link
        bool storeExists;      // a saved store lies beside the link
    } cases[] = {
        {"a link to an existing file", true, "progress.db", false},
        {"a dangling link (would create the target)", false, "progress.db", false},
        {"a saved store, a link at its write-ahead log's name", true, "progress.db-wal", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Fresh();
        if (c.storeExists) {
            Prefs::Open(folder_.Path())->SetInt("CC", 1);
            fs::remove(fs::path(StoreFile()) += "-wal");
            fs::remove(fs::path(StoreFile()) += "-shm");
            TakeLog();
        }
        fs::remove(target);
        if (c.targetExists)
            WriteBytes(target, "some other program's file");
        const std::string before = c.targetExists ? ReadBytes(target) : "";
        fs::create_symlink(target, folder_.Path() / c.linkName);
        {
            auto store = Prefs::Open(folder_.Path());
            PlayASession(*store);
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_TRUE(store->CannotSave());
            const std::vector<std::string> log = TakeLog();
            ASSERT_FALSE(log.empty());
            EXPECT_THAT(log[0],
                        HasSubstr(std::string(c.linkName) == "progress.db" ? "symbolic link"
                                                                           : "progress.db"));
        }
        EXPECT_EQ(fs::exists(target), c.targetExists) << "the target was not created";
        if (c.targetExists) {
            EXPECT_EQ(ReadBytes(target), before) << "nor written to";
        }
    }
}

TEST_F(PrefsHostileTest, AFolderReachedThroughALinkStillSaves) {
    TempFolder real;
    const fs::path linked = folder_.Path() / "data";
    fs::create_directory_symlink(real.Path(), linked);
    {
        auto store = Prefs::Open(linked);
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("CC", 9);
    }
    EXPECT_TRUE(fs::exists(real.Path() / "progress.db"));
    EXPECT_EQ(Prefs::Open(linked)->GetInt("CC"), 9);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// The newest values of a read-only store still in its write-ahead log (the game was killed
// before it could fold the log into the file) are read, not silently skipped.
TEST_F(PrefsHostileTest, AReadOnlyStoreIsReadWithItsWriteAheadLog) {
    for (bool keepShm : {false, true}) {
        SCOPED_TRACE(keepShm ? "with its -shm" : "without its -shm");
        Fresh();
        Prefs::Open(folder_.Path())->SetInt("CC", 100);  // folded into the file on close
        {
            // A later session that ended without folding its log in.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db,
                                   "INSERT INTO prefs VALUES (CAST('CC' AS BLOB), 250)"
                                   " ON CONFLICT (key) DO UPDATE SET value = excluded.value;"
                                   "INSERT INTO prefs VALUES (CAST('Levels1' AS BLOB), 1);",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close(db);
        }
        const fs::path wal = fs::path(StoreFile()) += "-wal";
        ASSERT_GT(fs::file_size(wal), 0u);
        if (!keepShm)
            fs::remove(fs::path(StoreFile()) += "-shm");
        const std::string fileBytes = ReadBytes(StoreFile());
        const std::string walBytes = ReadBytes(wal);
        constexpr fs::perms kWrite =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        for (const fs::path& p :
             {StoreFile(), wal, fs::path(StoreFile()) += "-shm", folder_.Path()})
            if (fs::exists(p))
                fs::permissions(p, kWrite, fs::perm_options::remove);
        {
            PlainFileRights rights;
            if (!rights.Held())
                GTEST_SKIP() << "cannot give up root's file rights here";
            auto store = Prefs::Open(folder_.Path());
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_TRUE(store->CannotSave());
            EXPECT_EQ(store->GetInt("CC"), 250) << "the value in the log, not the older one";
            EXPECT_EQ(store->GetInt("Levels1"), 1);
            const std::vector<std::string> log = TakeLog();
            ASSERT_THAT(log, SizeIs(1));
            EXPECT_THAT(log[0], HasSubstr("read-only"));
        }
        fs::permissions(folder_.Path(), fs::perms::owner_write, fs::perm_options::add);
        for (const fs::path& p : {StoreFile(), wal, fs::path(StoreFile()) += "-shm"})
            if (fs::exists(p))
                fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(ReadBytes(StoreFile()), fileBytes);
        EXPECT_EQ(ReadBytes(wal), walBytes);
    }
}

// A damaged store with progress in its write-ahead log, and the game killed halfway through
// setting the two aside: at the next start the log is still there, under some name.
TEST_F(PrefsHostileTest, AKillWhileADamagedStoreIsSetAsideLosesNoCompanion) {
    WriteBytes(StoreFile(), std::string(8192, 'J'));
    const std::string walBytes(5000, 'W');
    WriteBytes(fs::path(StoreFile()) += "-wal", walBytes);

    // The first move of the set-aside happens; then the game dies.
    const engine::SetAsideResult first =
        engine::SetDamagedFileAside(StoreFile(), "20260101-000000", /*stopAfterMoves=*/1);
    EXPECT_TRUE(first.movedTo.empty()) << "stopped before the store file itself moved";

    // The next start.
    auto store = Prefs::Open(folder_.Path());
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    bool found = false;
    for (const auto& entry : fs::directory_iterator(folder_.Path()))
        found = found || ReadBytes(entry.path()) == walBytes;
    EXPECT_TRUE(found) << "the write-ahead log survived";
}

TEST_F(PrefsHostileTest, AFolderPathTooLongForTheStoreIsSaidPlainly) {
    // The longest path the store can open, then one byte more.
    const std::size_t maxFile = 504;
    const std::size_t base = folder_.Path().string().size() + 1 + std::string("progress.db").size();
    ASSERT_LT(base + 20, maxFile);
    fs::path fits = folder_.Path();
    std::size_t length = base;
    while (length + 103 < maxFile) {
        fits /= std::string(100, 'd');
        length += 101;
    }
    fs::path tooLong = fits / std::string(maxFile - length, 'e');  // exactly one byte over
    fits /= std::string(maxFile - length - 1, 'e');                // exactly the limit
    ASSERT_EQ((fits / "progress.db").string().size(), maxFile);
    ASSERT_EQ((tooLong / "progress.db").string().size(), maxFile + 1);

    auto store = Prefs::Open(fits);
    EXPECT_TRUE(store->IsPersistent()) << "at the limit it still saves";
    store->SetInt("CC", 3);
    store.reset();
    EXPECT_EQ(Prefs::Open(fits)->GetInt("CC"), 3);
    EXPECT_THAT(TakeLog(), IsEmpty());

    store = Prefs::Open(tooLong);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->CannotSave());
    const std::vector<std::string> log = TakeLog();
    ASSERT_THAT(log, SizeIs(1));
    EXPECT_THAT(log[0], HasSubstr("505 bytes"));
    EXPECT_THAT(log[0], HasSubstr("shorter path"));
}

}  // namespace
}  // namespace prefs_test
