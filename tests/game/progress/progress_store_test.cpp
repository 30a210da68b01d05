// Key forming and the first-run seeding of the progress store.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs/prefs.h"
#include "game/progress/progress_store.h"

using game::ProgressStore;

// Checks how the progress store forms keys, reads and writes values, and fills a new store exactly
// once. The store tests each wrap their own in-memory Prefs, so nothing carries over between them.
// Seeding hands the control scheme to a callback, which lets a test look into the Prefs at that
// very moment and so prove the order of the writes.
TEST(ProgressKeys, PrefixThenDecimalIndicesWithoutSeparator) {
    struct Case {
        std::string formed, expected;
    } cases[] = {
        {ProgressStore::Key("Levels", 0), "Levels0"},
        {ProgressStore::Key("Levels", 19), "Levels19"},
        {ProgressStore::Key("Vehicles", 3), "Vehicles3"},
        {ProgressStore::Key("Color", 3, 0), "Color30"},
        {ProgressStore::Key("Rims", 0, 12), "Rims012"},
        // From vehicle 10 on keys of different vehicles can coincide (kept as stored).
        {ProgressStore::Key("Color", 1, 12), "Color112"},
        {ProgressStore::Key("Color", 11, 2), "Color112"},
        {ProgressStore::Key("NumberPlate", 5), "NumberPlate5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.formed, c.expected);
}

TEST(ProgressStoreValues, AbsentKeysReadAsZeroAndEmpty) {
    auto prefs = engine::Prefs::OpenInMemory();
    ProgressStore store(*prefs);
    EXPECT_EQ(store.GetInt("CC"), 0);
    EXPECT_EQ(store.GetString("NumberPlate0"), "");
    store.SetInt("CC", -5);
    EXPECT_EQ(store.GetInt("CC"), -5) << "a write is visible to the next read";
    // The explicit length keeps the zero byte: built from the literal alone, the string would end
    // at "A" and the test would not cover embedded zeros.
    store.SetString("NumberPlate0", std::string("A\0B", 3));
    EXPECT_EQ(store.GetString("NumberPlate0"), std::string("A\0B", 3));
}

TEST(FirstRunSeeding, WritesExactlyTheSeedKeysThenTheControlScheme) {
    auto prefs = engine::Prefs::OpenInMemory();
    ProgressStore store(*prefs);
    std::vector<std::string> keysWhenControlsSet;
    int controlsArg = -1;
    EXPECT_TRUE(store.RunFirstRunSeeding([&](int scheme) {
        controlsArg = scheme;
        for (const auto& e : prefs->Dump())
            keysWhenControlsSet.push_back(e.key);
        store.SetInt(ProgressStore::kControls, scheme);
    }));
    EXPECT_EQ(controlsArg, 1) << "the steering wheel";
    std::vector<std::string> expected = {"Levels0", "Vehicles0", "Music", "Sound"};
    // Three families times six vehicles, each at index 0, add 18 keys from "Color00" to "Rims50",
    // 22 with the four above.
    for (const char* family : {"Color", "Decals", "Rims"})
        for (int v = 0; v < 6; ++v)
            expected.push_back(ProgressStore::Key(family, v, 0));
    // The snapshot keeps the order Dump gave, so the expected keys must be sorted too: "Color00"
    // first, "Vehicles0" last.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keysWhenControlsSet, expected) << "the control scheme follows the seed keys";
    EXPECT_EQ(store.GetInt(ProgressStore::kFirstRun), 1) << "and FirstRun comes last";
    for (const auto& e : prefs->Dump()) {
        EXPECT_EQ(e.kind, engine::PrefsKind::Int) << e.key;
        EXPECT_EQ(e.intValue, 1) << e.key;
    }
    EXPECT_EQ(store.GetInt("CC"), 0) << "a new player starts with no coins";
    EXPECT_EQ(store.GetInt("SelectedCar"), 0);
}

TEST(FirstRunSeeding, DoesNotRunAgainWhileFirstRunIsSet) {
    auto prefs = engine::Prefs::OpenInMemory();
    ProgressStore store(*prefs);
    store.RunFirstRunSeeding(nullptr);
    // Seeding writes 1 here, so a second run would show by turning this 0 back.
    store.SetInt("Sound", 0);
    prefs->SetInt("Levels0", 0);  // even with other keys lost, the seeding stays done
    bool called = false;
    EXPECT_FALSE(store.RunFirstRunSeeding([&](int) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(store.GetInt("Sound"), 0);
    EXPECT_EQ(store.GetInt("Levels0"), 0);
}
