// The editor service's rules around its check and the player's saved levels: saved only
// after a passing check of the very draft, read back through the level reader, damaged
// files left out with the file named. The check here is a stand-in with a set verdict (the
// real one, with the autopilot, is driven end to end in tests/e2e/editor_e2e_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "content/editor/level_editor.h"
#include "content/editor/player_levels.h"
#include "engine/core/engine.h"

namespace {

using content::DraftCheckResult;
using content::LevelDraft;
using content::LevelEditor;

// Passes or fails after `steps` calls to Advance.
class SetVerdict : public content::DraftCheck {
  public:
    SetVerdict(const LevelDraft& d, bool pass, int steps) : steps_(steps) {
        result_.level = d.ToJson();
        result_.passed = pass;
        result_.reason = pass ? "every vehicle parked" : "the Hatch hit the cone (obstacle 0)";
        if (!pass) {
            result_.vehicle = 0;
            result_.obstacle = 0;
        }
    }
    bool Advance(int64_t) override { return ++done_ >= steps_; }
    float progress() const override { return float(done_) / float(steps_); }
    bool done() const override { return done_ >= steps_; }
    const DraftCheckResult& result() const override { return result_; }

  private:
    int steps_;
    int done_ = 0;
    DraftCheckResult result_;
};

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("spoton-editor-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct EditorService : ::testing::Test {
    TempFolder folder;
    engine::Engine engine;
    bool pass = true;
    LevelEditor& editor = LevelEditor::Install(
        engine, folder.path / "levels",
        [this](const LevelDraft& d) { return std::make_unique<SetVerdict>(d, pass, 3); });
};

TEST_F(EditorService, SavesOnlyAfterAPassingCheckOfTheSameDraft) {
    ASSERT_FALSE(editor.draft().Place("cone", {-4, 10, 0}));
    auto refused = editor.Save("mine");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("not been checked"), std::string::npos) << *refused;

    // A failing check: refused with its reason.
    pass = false;
    ASSERT_FALSE(editor.StartCheck());
    EXPECT_TRUE(editor.checking());
    refused = editor.Save("mine");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("still running"), std::string::npos) << *refused;
    for (int frame = 0; frame < 3; ++frame)
        engine.Tick();  // a slice per frame
    EXPECT_FALSE(editor.checking());
    ASSERT_NE(editor.lastCheck(), nullptr);
    EXPECT_FALSE(editor.checkPassed());
    refused = editor.Save("mine");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("the check failed: the Hatch hit the cone"), std::string::npos);

    // Passing: saved; then any edit asks for a new check.
    pass = true;
    ASSERT_FALSE(editor.StartCheck());
    editor.FinishCheck();
    EXPECT_TRUE(editor.checkPassed());
    bool replaced = true;
    EXPECT_FALSE(editor.Save("mine", &replaced));
    EXPECT_FALSE(replaced);
    ASSERT_FALSE(editor.draft().Move(0, -4, 11));
    EXPECT_FALSE(editor.checkPassed());
    EXPECT_TRUE(editor.Save("mine"));
    // An edit and its undoing is the same draft again: the check still holds for it.
    ASSERT_FALSE(editor.draft().Move(0, -4, 10));
    EXPECT_TRUE(editor.checkPassed());
    EXPECT_FALSE(editor.Save("mine", &replaced));
    EXPECT_TRUE(replaced);

    // The words shown are not what a check proves: a new title keeps it, and is saved.
    ASSERT_FALSE(editor.draft().SetTitle("Named after the save"));
    ASSERT_FALSE(editor.draft().SetHint("Mind the cone."));
    EXPECT_TRUE(editor.checkPassed());
    EXPECT_FALSE(editor.Save("mine"));
    EXPECT_EQ(editor.levels().levels()[0].data.title, "Named after the save");

    // New starts over and forgets the check.
    editor.New();
    EXPECT_EQ(editor.lastCheck(), nullptr);
    EXPECT_TRUE(editor.draft().obstacles().empty());
}

TEST_F(EditorService, SavedLevelsReadBackAndOpenAsTheSameDraft) {
    ASSERT_FALSE(editor.draft().SetTitle("Cones"));
    ASSERT_FALSE(editor.draft().Place("cone", {-4, 10, 0}));
    ASSERT_FALSE(editor.draft().Place("barrier", {4, 12, 30}));
    const std::string json = editor.draft().ToJson();
    ASSERT_FALSE(editor.StartCheck());
    editor.FinishCheck();
    ASSERT_FALSE(editor.Save("cones"));

    // A new game reads the folder: the same level, through the level reader.
    content::PlayerLevels again(folder.path / "levels");
    ASSERT_EQ(again.levels().size(), 1u);
    EXPECT_EQ(again.levels()[0].name, "cones");
    EXPECT_EQ(again.levels()[0].data.title, "Cones");
    EXPECT_EQ(again.levels()[0].data.file, "levels/cones.json");
    EXPECT_EQ(again.levels()[0].data.obstacles.size(), 2u);

    editor.New();
    ASSERT_FALSE(editor.Open("cones"));
    EXPECT_EQ(editor.draft().ToJson(), json);
    EXPECT_TRUE(editor.Open("other").has_value());
}

TEST_F(EditorService, DamagedOrStrangeFilesInTheFolderAreLeftOut) {
    ASSERT_FALSE(editor.StartCheck());
    editor.FinishCheck();
    ASSERT_FALSE(editor.Save("good"));
    const auto dir = folder.path / "levels";
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    };
    write("broken.json", "{\"title\": ");  // not JSON
    write("tree.json", R"({"title":"T","hint":"","lot":{"min":[-6,-6],"max":[6,22]},
        "finish":{"position":[0,0.6,16]},"obstacles":[{"kind":"tree","position":[1,0,5]}]})");
    write("bad name.json", editor.draft().ToJson());  // not a name the game gives
    write("notes.txt", "hello");
    write("huge.json", std::string(content::PlayerLevels::kMaxFileBytes + 1, ' '));
    std::filesystem::create_directory(dir / "folder.json");
    std::filesystem::create_symlink(dir / "good.json", dir / "link.json");

    content::PlayerLevels read(dir);
    ASSERT_EQ(read.levels().size(), 1u);
    EXPECT_EQ(read.levels()[0].name, "good");
}

TEST_F(EditorService, StoreRefusesUnsafeNamesAndInvalidLevels) {
    content::PlayerLevels& levels = editor.levels();
    const std::string good = editor.draft().ToJson();
    for (const char* name : {"", "../up", "a/b", "/abs", ".", "..", "x.json", "a b", "-x"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(levels.Store(name, good).has_value());
    }
    const auto e = levels.Store("fine", "{\"title\": 3}");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("levels/fine.json: title"), std::string::npos) << *e;
    EXPECT_TRUE(levels.levels().empty());
    // Only ever inside the levels folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path / "up.json"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "levels"));
}

}  // namespace

// The driving scene keeps each level's scenery by file, index and check: a test drive after an
// edit must not meet the scenery laid out for the layout before it.
TEST_F(EditorService, EachTestDrivenLayoutCarriesItsOwnCheck) {
    editor.StartTestDrive();
    const uint64_t first = editor.levels().trial()->check;
    editor.StartTestDrive();
    EXPECT_EQ(editor.levels().trial()->check, first) << "the same layout, the same scenery";

    editor.draft().SetSetting(content::LevelSetting::Night);
    editor.StartTestDrive();
    const uint64_t night = editor.levels().trial()->check;
    EXPECT_NE(night, first);

    ASSERT_FALSE(editor.draft().SetLot({-12, -8}, {12, 34}));
    editor.StartTestDrive();
    EXPECT_NE(editor.levels().trial()->check, night);
    editor.EndTestDrive();
}
