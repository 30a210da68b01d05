#pragma once
// The level editor's state, one per game (an engine service that outlives the scenes): the
// draft being edited, the check of it that runs or ran last, and the player's saved levels.
// The editor's screen and the console's `editor …` commands work on this same object.
//
// A check runs a slice per frame (EndFrame, about sliceNanos of work), so the window keeps
// drawing. Save stores the draft only when the last check passed on this very layout: any
// edit of the lot, the spawn, the bay or the obstacles since means check again (the title
// and the hint may change).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/editor/draft_check.h"
#include "content/editor/level_draft.h"
#include "content/editor/player_levels.h"
#include "engine/core/engine_module.h"

namespace engine {
class Engine;
}

namespace content {

class LevelEditor : public engine::EngineModule {
  public:
    // `maker`: how a draft is checked; null in builds without the autopilot.
    LevelEditor(PlayerLevels& levels, DraftCheckMaker maker);
    ~LevelEditor() override;

    // Provides the player's levels (from `levelsFolder`) and the editor to `engine` and
    // adds the editor as a module (its EndFrame works the check).
    static LevelEditor& Install(engine::Engine& engine, std::filesystem::path levelsFolder,
                                DraftCheckMaker maker);
    // The editor of `engine`, or null when none was installed.
    static LevelEditor* Of(const engine::Engine& engine);

    // --- the draft (edit it directly; see level_draft.h)
    LevelDraft& draft() { return draft_; }
    const LevelDraft& draft() const { return draft_; }
    // A fresh draft (LevelDraft()); a running check is stopped.
    void New();
    // Opens saved level `name` as the draft. Nothing: opened; else why not.
    std::optional<std::string> Open(std::string_view name);

    // --- the check
    bool canCheck() const { return bool(maker_); }
    // Starts checking the draft as it stands now (a running check is replaced). Nothing:
    // started; else why not (no autopilot in this build).
    std::optional<std::string> StartCheck();
    void CancelCheck();
    bool checking() const { return running_ != nullptr; }
    // 0 to 1 while checking; 1 when done.
    float checkProgress() const;
    // The last finished check's result, or null (none finished since New/Open).
    const DraftCheckResult* lastCheck() const { return last_ ? &*last_ : nullptr; }
    // The last check passed and the draft's layout has not changed since (its title, hint
    // and par may have: LevelDraft::LayoutJson).
    bool checkPassed() const;
    // Works the running check until it is done (headless callers: the import, tests).
    void FinishCheck();
    // Work per frame on a running check, nanoseconds of wall clock. Default 6 ms.
    int64_t sliceNanos = 6'000'000;

    // --- saving
    // Stores the draft as saved level `name` (CheckLevelName) when checkPassed(); else
    // refuses with the reason. `*replaced`: a level of that name was replaced.
    std::optional<std::string> Save(std::string_view name, bool* replaced = nullptr);
    PlayerLevels& levels() { return levels_; }

    // --- test drive
    // Puts the draft as it stands up for a drive (PlayerLevels::SetTrial) and returns the
    // level index to store as "SelectedLevel" before loading the driving scene.
    int StartTestDrive();
    // Takes the test-drive level away again.
    void EndTestDrive();

    // engine::EngineModule
    void EndFrame() override;

  private:
    void TakeResult();

    PlayerLevels& levels_;
    DraftCheckMaker maker_;
    LevelDraft draft_;
    std::unique_ptr<DraftCheck> running_;
    std::optional<DraftCheckResult> last_;
    std::string runningLayout_;  // the layout the running check proves
    std::string checkedLayout_;  // the layout last_ is about
};

}  // namespace content
