// The store on disk: values outlive the store and the process, Flush puts everything in the
// main file, folders are created, and a place where no file can live still gives a store.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace prefs_test {
namespace {

using engine::Prefs;
using engine::PrefsEntry;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PrefsFileTest : public LogCapture {
  protected:
    // A few values of each kind, awkward bytes included.
    static void WriteSample(Prefs& store) {
        using namespace std::string_literals;
        store.SetInt("coins", 1250);
        store.SetInt("level", -3);
        store.SetString("car", "red\0coupe\xff"s);
        store.SetString("empty", "");
        store.SetInt("coins", 1300);  // overwrite: only the latest counts
    }

    TempFolder folder_;
};

TEST_F(PrefsFileTest, ValuesOutliveTheStore) {
    std::vector<PrefsEntry> written;
    {
        auto store = Prefs::Open(folder_.Path());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Path(), folder_.Path() / "progress.db");
        WriteSample(*store);
        written = store->Dump();
    }
    auto reopened = Prefs::Open(folder_.Path());
    EXPECT_EQ(reopened->Dump(), written);
    EXPECT_EQ(reopened->GetInt("coins"), 1300);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(PrefsFileTest, FlushPutsEverythingIntoTheMainFile) {
    auto store = Prefs::Open(folder_.Path());
    WriteSample(*store);
    store->Flush();

    // Only the main file is copied: whatever still sat in the write-ahead log is left behind.
    TempFolder copy;
    fs::copy_file(folder_.Path() / "progress.db", copy.Path() / "progress.db");
    auto fromCopy = Prefs::Open(copy.Path());
    EXPECT_EQ(fromCopy->Dump(), store->Dump());
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// The game can be killed at any moment (crash, SIGKILL, the OS ending a backgrounded app).
// A write that returned must be there on the next start, with no Flush and no clean close.
TEST_F(PrefsFileTest, WritesSurviveTheProcessBeingKilled) {
    struct Death {
        const char* name;
        void (*die)();
    };
    const Death deaths[] = {
        {"SIGKILL", [] { ::raise(SIGKILL); }},
        {"_exit without cleanup", [] { ::_exit(0); }},
    };
    for (const Death& death : deaths) {
        SCOPED_TRACE(death.name);
        TempFolder folder;
        Prefs::Open(folder.Path())->SetInt("coins", 1);

        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Deliberately leaked: no destructor, no Flush may run.
            Prefs* store = Prefs::Open(folder.Path()).release();
            store->SetInt("coins", 2);
            store->SetString("car", "blue");
            store->SetInt("level", 7);
            death.die();
            ::_exit(99);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool diedAsPlanned = WIFSIGNALED(status)
                                       ? WTERMSIG(status) == SIGKILL
                                       : WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(diedAsPlanned) << "child status " << status;

        auto store = Prefs::Open(folder.Path());
        EXPECT_EQ(store->GetInt("coins"), 2);
        EXPECT_EQ(store->GetString("car"), "blue");
        EXPECT_EQ(store->GetInt("level"), 7);
    }
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(PrefsFileTest, MissingFoldersAreCreated) {
    const fs::path saves = folder_.Path() / "saves" / "slot 1";
    {
        auto store = Prefs::Open(saves, "settings.db");
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Path(), saves / "settings.db");
        store->SetInt("sound", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(saves / "settings.db"));
    EXPECT_EQ(Prefs::Open(saves, "settings.db")->GetInt("sound"), 1);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// Where no store file can exist, the game still gets a working store for the session, one
// log line says so, and whatever was in the way is left exactly as it was.
TEST_F(PrefsFileTest, NoUsablePlaceGivesAnInMemoryStore) {
    struct Case {
        const char* reason;
        fs::path blocker;  // created as a file (or a folder with a file inside)
        bool blockerIsFolder;
        fs::path directory;  // passed to Open
        const char* logged;  // part of the log line
    };
    const fs::path root = folder_.Path();
    const Case cases[] = {
        {"folder path runs through a file", root / "a-file", false, root / "a-file" / "saves",
         "cannot create the save folder"},
        {"store name is taken by a folder", root / "b" / "progress.db", true, root / "b",
         "cannot use store file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        fs::create_directories(c.blocker.parent_path());
        const fs::path filled = c.blockerIsFolder ? c.blocker / "keep.txt" : c.blocker;
        if (c.blockerIsFolder)
            fs::create_directory(c.blocker);
        WriteBytes(filled, "not ours");

        auto store = Prefs::Open(c.directory);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->DamagedCopyPath().empty());
        store->SetInt("coins", 5);
        store->SetString("car", "red");
        EXPECT_EQ(store->GetInt("coins"), 5);
        EXPECT_EQ(store->GetString("car"), "red");
        store->Flush();

        const std::vector<std::string> log = TakeLog();
        ASSERT_THAT(log, SizeIs(1));
        EXPECT_THAT(log[0], HasSubstr(c.logged));
        EXPECT_THAT(log[0], HasSubstr("in memory"));
        EXPECT_EQ(ReadBytes(filled), "not ours");
        EXPECT_THAT(FileNames(c.blocker.parent_path()),
                    ::testing::ElementsAre(c.blocker.filename().string()));
    }
}

}  // namespace
}  // namespace prefs_test
