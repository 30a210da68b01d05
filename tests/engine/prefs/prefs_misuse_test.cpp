// Programmer errors stop the game loudly (SPOTON_ASSERT) instead of corrupting a player's
// progress quietly.

#include <gtest/gtest.h>

#include <thread>

#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace prefs_test {
namespace {

using engine::Prefs;

TEST(PrefsMisuseDeathTest, OpenWantsABareFileName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying child gets no chance to clean up, so it is given a folder that can never be
    // created (a path through a device file) instead of a temporary one.
    const fs::path nowhere = "/dev/null/saves";
    // Each of these would put the store somewhere other than the folder the game chose; an
    // empty name would even make the folder itself the store file.
    for (const char* name : {"", ".", "..", "saves/progress.db", "..\\progress.db"}) {
        SCOPED_TRACE(name);
        EXPECT_DEATH(Prefs::Open(nowhere, name), "bare file name");
    }
}

TEST(PrefsMisuseDeathTest, UseFromAnotherThreadIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto store = Prefs::OpenInMemory();
    EXPECT_DEATH(std::thread([&] { store->SetInt("coins", 1); }).join(), "main-thread only");
}

}  // namespace
}  // namespace prefs_test
