/*
 * Redirects the stored SelectedLevel to the editor's draft for one drive and restores it
 * afterwards. The engine-held TestDriveState carries the earlier choice between the two scene
 * loads, and its active flag makes EndTestDrive do nothing unless a start came first.
 */
#include "content/scenes/editor_test_drive.h"

#include <string_view>

#include "content/editor/level_editor.h"
#include "engine/core/engine.h"
#include "engine/loading/loading_screen.h"
#include "engine/prefs/prefs.h"
#include "game/progress/progress_store.h"
#include "game/startup/scene_list.h"

namespace content {
namespace {

using game::ProgressStore;

struct TestDriveState {
    bool active = false;
    bool hadSelection = false;  // SelectedLevel was written before the drive
    int selection = 0;          // and held this
};

void Load(engine::Engine& e, std::string_view scene) {
    if (auto* loader = e.world().FindComponent<engine::LoadingScreen>()) {
        loader->Load(scene);
    } else {
        e.scenes().LoadAsync(scene);
    }
}

}  // namespace

bool StartTestDrive(engine::Engine& e) {
    LevelEditor* editor = LevelEditor::Of(e);
    engine::Prefs* prefs = e.Find<engine::Prefs>();
    if (!editor || !prefs)
        return false;
    TestDriveState& s = e.Service<TestDriveState>();
    ProgressStore store(*prefs);
    // Only the first start records the choice. With choice 3 and a draft numbered 900, a second
    // start during a drive would otherwise remember 900 and lose the 3.
    if (!s.active) {
        s.hadSelection = store.HasKey(ProgressStore::kSelectedLevel);
        s.selection = store.GetInt(ProgressStore::kSelectedLevel);
    }
    store.SetInt(ProgressStore::kSelectedLevel, editor->StartTestDrive());
    s.active = true;
    Load(e, game::scenes::kGamePlayName);
    return true;
}

bool TestDriving(const engine::Engine& e) {
    const TestDriveState* s = e.Find<TestDriveState>();
    return s && s->active;
}

bool EndTestDrive(engine::Engine& e) {
    TestDriveState* s = e.Find<TestDriveState>();
    if (!s || !s->active)
        return false;
    // Cleared before the editor loads, so TestDriving is already false there and a second call
    // returns false without touching the store.
    s->active = false;
    if (LevelEditor* editor = LevelEditor::Of(e))
        editor->EndTestDrive();
    if (engine::Prefs* prefs = e.Find<engine::Prefs>())
        ProgressStore(*prefs).SetInt(ProgressStore::kSelectedLevel,
                                     s->hadSelection ? s->selection : 0);
    e.time().SetTimeScale(1.0f);  // as the pause panel's Garage leaves a paused drive
    Load(e, game::scenes::kEditorName);
    return true;
}

}  // namespace content
