/*
 * Keeps the level draft being edited and allows a save only after a check has passed on its
 * present layout. StartCheck makes a check from the draft and notes the layout text; EndFrame
 * advances it in slices, or FinishCheck drives it to the end, and both hand over to TakeResult,
 * which fills last_ and checkedLayout_. Save compares that layout with the draft's before storing
 * through PlayerLevels. Test drives skip the check and use the trial slot of PlayerLevels.
 */
#include "content/editor/level_editor.h"

#include "content/data/json_reader.h"
#include "engine/core/engine.h"

namespace content {

LevelEditor::LevelEditor(PlayerLevels& levels, DraftCheckMaker maker)
    : levels_(levels), maker_(std::move(maker)) {}

LevelEditor::~LevelEditor() = default;

LevelEditor& LevelEditor::Install(engine::Engine& engine, std::filesystem::path levelsFolder,
                                  DraftCheckMaker maker) {
    // The levels are made first because the editor keeps a reference to them and must not outlive
    // them.
    PlayerLevels& levels =
        engine.Provide<PlayerLevels>(std::make_unique<PlayerLevels>(std::move(levelsFolder)));
    LevelEditor& editor =
        engine.Provide<LevelEditor>(std::make_unique<LevelEditor>(levels, std::move(maker)));
    engine.AddModule(editor);
    return editor;
}

LevelEditor* LevelEditor::Of(const engine::Engine& engine) {
    return engine.Find<LevelEditor>();
}

void LevelEditor::New() {
    CancelCheck();
    last_.reset();
    draft_ = LevelDraft();
}

std::optional<std::string> LevelEditor::Open(std::string_view name) {
    const int i = levels_.Find(name);
    if (i < 0)
        return "no own level is named \"" + std::string(name) + "\"";
    try {
        // Converted into a local first, so a level that throws DataError leaves the draft and its
        // check as they were.
        LevelDraft d = LevelDraft::FromLevelData(levels_.levels()[std::size_t(i)].data);
        CancelCheck();
        last_.reset();
        draft_ = std::move(d);
    } catch (const DataError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

std::optional<std::string> LevelEditor::StartCheck() {
    if (!maker_)
        return std::string("not available: this build has no autopilot to check levels with");
    running_ = maker_(draft_);
    // Noted at the start, so an edit made during the run leaves the result out of date instead of
    // passing with it.
    runningLayout_ = draft_.LayoutJson();
    if (!running_)
        return std::string("the check could not start");
    return std::nullopt;
}

void LevelEditor::CancelCheck() {
    running_.reset();
}

float LevelEditor::checkProgress() const {
    if (running_)
        return running_->progress();
    return last_ ? 1.0f : 0.0f;
}

bool LevelEditor::checkPassed() const {
    return last_ && last_->passed && checkedLayout_ == draft_.LayoutJson();
}

void LevelEditor::FinishCheck() {
    while (running_) {
        // A slice of 2^40 ns is about 18 minutes, so one call normally does; the loop ends when
        // TakeResult clears running_.
        if (running_->Advance(int64_t(1) << 40))
            TakeResult();
    }
}

int LevelEditor::StartTestDrive() {
    LevelData level = draft_.ToLevelData();
    level.file = "the editor's level";
    level.check = LevelTextCheck(draft_.ToJson());  // each layout its own scenery
    levels_.SetTrial(std::move(level));
    return levels_.TrialLevelIndex();
}

void LevelEditor::EndTestDrive() {
    levels_.SetTrial(std::nullopt);
}

void LevelEditor::EndFrame() {
    if (!running_)
        return;
    if (running_->Advance(sliceNanos))
        TakeResult();
}

void LevelEditor::TakeResult() {
    last_ = running_->result();
    checkedLayout_ = runningLayout_;
    running_.reset();
}

std::optional<std::string> LevelEditor::Save(std::string_view name, bool* replaced) {
    if (auto e = CheckLevelName(name))
        return e;
    if (running_)
        return std::string("the check is still running: save once it has passed");
    if (!last_ || checkedLayout_ != draft_.LayoutJson())
        return std::string(
            "the level has not been checked as it stands: run the check (every car must park) "
            "before saving");
    if (!last_->passed)
        return "the check failed: " + last_->reason;
    // Stored with the par the check's slowest car set, so every car can earn the time star.
    LevelDraft timed = draft_;
    // A par of 0 or less leaves the draft's own par in place.
    if (last_->par > 0)
        timed.SetPar(last_->par);
    return levels_.Store(name, timed.ToJson(), replaced);
}

}  // namespace content
