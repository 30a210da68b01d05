/*
 * Lets the editor's screen read and change the level draft through free functions that take the
 * engine. Edits go to the LevelEditor's draft, which answers with an optional refusal text; Done
 * turns that into a message, and StatusLine shows it for a while before falling back to the
 * check's state. The message and what is remembered of the last check live in one ScreenState per
 * engine. A check's end is noticed by polling: Watch has to run at least once during a check and
 * once after it, which Checking and StatusLine see to when asked regularly. With no LevelEditor,
 * reads give defaults and edits do nothing.
 */
#include "content/scenes/editor_link.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "content/data/obstacle_kinds.h"
#include "content/editor/level_editor.h"
#include "content/scenes/editor_test_drive.h"
#include "engine/core/engine.h"
#include "engine/loading/loading_screen.h"
#include "game/startup/scene_list.h"

namespace content::editor_link {
namespace {

// How long a refusal or a save's outcome stays in the status band, seconds.
constexpr double kMessageSeconds = 4.0;
// The finish marker's depth along the bay, metres (what a press on it picks).
constexpr float kFinishDepth = 0.8f;

// What the screen keeps of its own: the last message and the draft's revision when the
// last check ended (its blocking obstacle is ringed only while the draft is unchanged).
struct ScreenState {
    // Empty means there is nothing to show, whatever `until` says.
    std::string message;
    // Unscaled time at which the message lapses; -1 counts as lapsed from the start.
    double until = -1.0;
    bool wasChecking = false;
    // Compared with the draft's present revision to tell whether a failed check still describes
    // it.
    uint64_t checkedRevision = 0;
    bool haveCheck = false;
    int checksEnded = 0;  // checks seen to end
    // LevelEditor::checkPassed() compares the level files' text: asked once per draft
    // revision and check, not every frame.
    std::optional<std::pair<uint64_t, int>> passedFor;
    // Means something only for the revision and check count held in `passedFor`.
    bool passed = false;
};

ScreenState& State(engine::Engine& e) {
    return e.Service<ScreenState>();
}

// Null when there is no editor, so callers test it before they touch the draft.
LevelDraft* Draft(engine::Engine& e) {
    LevelEditor* editor = LevelEditor::Of(e);
    return editor ? &editor->draft() : nullptr;
}

void Say(engine::Engine& e, std::string message) {
    ScreenState& s = State(e);
    s.message = std::move(message);
    // Unscaled time keeps the message's stay the same when the game's time is slowed or stopped. A
    // newer message replaces the old one and starts the four seconds again.
    s.until = e.time().unscaledTime() + kMessageSeconds;
}

// Shows a refusal; true when there was none.
bool Done(engine::Engine& e, const std::optional<std::string>& refused) {
    if (refused)
        Say(e, *refused);
    return !refused;
}

// Unit direction on the ground for a yaw in degrees, with z held in the Vec2's y: yaw 0 gives (0,
// 1), along +z, and yaw 90 gives (1, 0), along +x.
engine::Vec2 Forward(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), std::cos(r)};
}

// Matches by address, not by name, so `kind` has to point into the table itself; null or any other
// pointer gives -1.
int KindIndex(const ObstacleKind* kind) {
    const auto kinds = ObstacleKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (&kinds[i] == kind)
            return int(i);
    return -1;
}

// The finish's place along the bay for a ground point, within the bay's length.
float AlongBay(const LevelDraft& d, engine::Vec2 at) {
    const engine::Vec2 centre(d.bay().x, d.bay().z);
    // The dot product keeps only the distance along the bay and drops the sideways part. With the
    // bay at (2, 10), yaw 90 and length 6, the point (7, 11) is 5 along and is clamped to 3, the
    // bay's end.
    const float along = glm::dot(at - centre, Forward(d.bay().yaw));
    const float half = d.baySize().y * 0.5f;
    return std::clamp(along, -half, half);
}

// Keeps the check's end in view: the revision it saw.
void Watch(engine::Engine& e) {
    LevelEditor* editor = LevelEditor::Of(e);
    if (!editor)
        return;
    ScreenState& s = State(e);
    const bool now = editor->checking();
    // True only on the first call after a check stops, so each end seen is counted once. The
    // revision is read at that moment, not when the check began.
    if (s.wasChecking && !now) {
        s.checkedRevision = editor->draft().revision();
        s.haveCheck = editor->lastCheck() != nullptr;
        ++s.checksEnded;
    }
    s.wasChecking = now;
}

// LevelEditor::checkPassed(), cached by draft revision and check.
bool Passed(engine::Engine& e) {
    LevelEditor* editor = LevelEditor::Of(e);
    if (!editor || editor->checking())
        return false;
    // Has to come before the key is built: a check that has just ended raises checksEnded, and the
    // old answer would otherwise be reused.
    Watch(e);
    ScreenState& s = State(e);
    // The revision alone is not enough, because a finished check can change the answer while the
    // draft stays as it was. An empty `passedFor` differs from any key, so the first call asks the
    // editor.
    const std::pair<uint64_t, int> key{editor->draft().revision(), s.checksEnded};
    if (s.passedFor != key) {
        s.passed = editor->checkPassed();
        s.passedFor = key;
    }
    return s.passed;
}

}  // namespace

Lot LotOf(engine::Engine& e) {
    Lot lot;
    if (const LevelDraft* d = Draft(e)) {
        lot.min = d->lotMin();
        lot.max = d->lotMax();
        lot.setting = d->setting();
    }
    return lot;
}

int ObstacleCount(engine::Engine& e) {
    const LevelDraft* d = Draft(e);
    return d ? int(d->obstacles().size()) : 0;
}

// A bad index gives a default Obstacle whose kind is 0, itself a valid kind, so callers should
// stay below ObstacleCount rather than look at the result.
Obstacle ObstacleAt(engine::Engine& e, int index) {
    Obstacle o;
    const LevelDraft* d = Draft(e);
    if (!d || index < 0 || index >= int(d->obstacles().size()))
        return o;
    const DraftObstacle& src = d->obstacles()[std::size_t(index)];
    o.kind = KindIndex(src.kind);
    o.at = {src.pose.x, src.pose.z};
    o.yaw = src.pose.yaw;
    o.size = src.size;
    o.color = src.color;
    return o;
}

// `index` matters for obstacles only. An obstacle's height is left out, as the footprint is flat.
std::optional<Footprint> FootprintOf(engine::Engine& e, Pick what, int index) {
    const LevelDraft* d = Draft(e);
    if (!d)
        return std::nullopt;
    switch (what) {
        case Pick::Obstacle: {
            if (index < 0 || index >= int(d->obstacles().size()))
                return std::nullopt;
            const DraftObstacle& o = d->obstacles()[std::size_t(index)];
            return Footprint{{o.pose.x, o.pose.z}, o.pose.yaw, {o.size.x, o.size.z}};
        }
        case Pick::Spawn:
            return Footprint{{d->spawn().x, d->spawn().z}, d->spawn().yaw, LevelDraft::kSpawnSpace};
        case Pick::Bay:
            return Footprint{{d->bay().x, d->bay().z}, d->bay().yaw, d->baySize()};
        case Pick::Finish: {
            // The finish is stored as a distance along the bay, so its centre is worked out from
            // the bay's: a bay at (0, 20) with yaw 0 and a finish 2 along gives (0, 22).
            const engine::Vec2 centre(d->bay().x, d->bay().z);
            return Footprint{centre + Forward(d->bay().yaw) * d->finishAlong(),
                             d->bay().yaw,
                             {d->baySize().x, kFinishDepth}};
        }
        case Pick::None:
            break;
    }
    return std::nullopt;
}

float YawOf(engine::Engine& e, Pick what, int index) {
    const std::optional<Footprint> f = FootprintOf(e, what, index);
    return f ? f->yaw : 0.0f;
}

void SetYaw(engine::Engine& e, Pick what, int index, float yaw) {
    LevelDraft* d = Draft(e);
    if (!d)
        return;
    switch (what) {
        case Pick::Obstacle:
            Done(e, d->Rotate(index, yaw));
            return;
        case Pick::Spawn:
            Done(e, d->SetSpawn({d->spawn().x, d->spawn().z, yaw}));
            return;
        case Pick::Bay:
        case Pick::Finish:
            // The finish has no yaw of its own: turning it turns the whole bay about the bay's
            // centre.
            Done(e, d->SetBay({d->bay().x, d->bay().z, yaw}));
            return;
        case Pick::None:
            return;
    }
}

// `yaw` is used for the spawn and the bay, whose pose is set whole; an obstacle keeps its own, and
// the finish only slides along the bay.
bool Move(engine::Engine& e, Pick what, int index, engine::Vec2 at, float yaw) {
    LevelDraft* d = Draft(e);
    if (!d)
        return false;
    switch (what) {
        case Pick::Obstacle:
            return Done(e, d->Move(index, at.x, at.y));
        case Pick::Spawn:
            return Done(e, d->SetSpawn({at.x, at.y, yaw}));
        case Pick::Bay:
            return Done(e, d->SetBay({at.x, at.y, yaw}));
        case Pick::Finish:
            return Done(e, d->SetFinishAlong(AlongBay(*d, at)));
        case Pick::None:
            break;
    }
    return false;
}

int Place(engine::Engine& e, int kind, engine::Vec2 at, float yaw) {
    LevelDraft* d = Draft(e);
    const auto kinds = ObstacleKinds();
    if (!d || kind < 0 || kind >= int(kinds.size()))
        return -1;
    // Filled in by the draft on success; a refusal returns -1 whatever it holds.
    int index = -1;
    if (!Done(e, d->Place(kinds[std::size_t(kind)].name, {at.x, at.y, yaw}, std::nullopt, &index)))
        return -1;
    return index;
}

void Remove(engine::Engine& e, int index) {
    if (LevelDraft* d = Draft(e))
        Done(e, d->Remove(index));
}

void StartCheck(engine::Engine& e) {
    if (LevelEditor* editor = LevelEditor::Of(e)) {
        // A message outranks progress in StatusLine, so an old one is cleared for the progress to
        // show at once.
        if (Done(e, editor->StartCheck()))
            State(e).message.clear();
    } else {
        Say(e, "The editor is not available in this build");
    }
}

bool Checking(engine::Engine& e) {
    Watch(e);
    const LevelEditor* editor = LevelEditor::Of(e);
    return editor && editor->checking();
}

float CheckProgress(engine::Engine& e) {
    const LevelEditor* editor = LevelEditor::Of(e);
    return editor ? editor->checkProgress() : 0.0f;
}

// Gives -1 while a check runs, with no result yet, after a pass, or when the failure names no
// obstacle.
int BlockingObstacle(engine::Engine& e) {
    Watch(e);
    const LevelEditor* editor = LevelEditor::Of(e);
    if (!editor || editor->checking())
        return -1;
    const DraftCheckResult* r = editor->lastCheck();
    const ScreenState& s = State(e);
    if (!r || r->passed || r->obstacle < 0)
        return -1;
    // An edit since the check may have moved or removed it: ring it only as it was checked.
    if (s.haveCheck && s.checkedRevision != editor->draft().revision())
        return -1;
    return r->obstacle;
}

bool CanTestDrive(engine::Engine& e) {
    return LevelEditor::Of(e) != nullptr;
}

bool CanSave(engine::Engine& e) {
    return Passed(e);
}

void Save(engine::Engine& e, const std::string& name) {
    LevelEditor* editor = LevelEditor::Of(e);
    if (!editor)
        return;
    // The name is tested before the draft is touched, so a bad one leaves the title alone.
    if (const std::optional<std::string> bad = CheckLevelName(name)) {
        Say(e, "Name: " + *bad);
        return;
    }
    // The name typed is the level's title on the grid too (a check proves the layout, so
    // a new title keeps it).
    if (editor->draft().title() != name && !Done(e, editor->draft().SetTitle(name)))
        return;
    bool replaced = false;
    if (Done(e, editor->Save(name, &replaced)))
        Say(e, std::string(replaced ? "Saved over \"" : "Saved \"") + name +
                   "\": play it from My levels in the level grid");
}

void New(engine::Engine& e) {
    if (LevelEditor* editor = LevelEditor::Of(e)) {
        editor->New();
        // Drops the message, the remembered check and the cached pass, which all belonged to the
        // draft just discarded.
        State(e) = ScreenState{};
    }
}

void TestDrive(engine::Engine& e) {
    StartTestDrive(e);
}

void BackToGarage(engine::Engine& e) {
    if (auto* loader = e.world().FindComponent<engine::LoadingScreen>()) {
        loader->Load(game::scenes::kGarageName);
    } else {
        e.scenes().LoadAsync(game::scenes::kGarageName);
    }
}

void NextSetting(engine::Engine& e) {
    // The remainder wraps the last setting, kLevelSettingCount - 1, round to 0.
    if (LevelDraft* d = Draft(e))
        d->SetSetting(LevelSetting((int(d->setting()) + 1) % kLevelSettingCount));
}

std::string SettingTitle(engine::Engine& e) {
    std::string name = SettingName(LotOf(e).setting);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    if (!name.empty())
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string StatusLine(engine::Engine& e, const std::string& idle) {
    const LevelEditor* editor = LevelEditor::Of(e);
    if (!editor)
        return "The editor is not available in this build";
    Watch(e);
    const ScreenState& s = State(e);
    if (!s.message.empty() && e.time().unscaledTime() < s.until)
        return s.message;
    if (editor->checking()) {
        char text[96];
        // Rounds to the nearest whole percent: a progress of 0.426 shows as 43 %.
        std::snprintf(text, sizeof text, "Checking: every car drives it (%d %%)",
                      int(std::lround(editor->checkProgress() * 100.0f)));
        return text;
    }
    if (const DraftCheckResult* r = editor->lastCheck()) {
        // A pass is asked for first. A failure is reported only while the draft is as it was
        // checked; any other result, an earlier pass included, is out of date.
        if (Passed(e))
            return "Every car parked: type a name and Save";
        if (!r->passed && s.checkedRevision == editor->draft().revision())
            return "Check failed: " + r->reason;
        return "Changed since the check: Check again before saving";
    }
    return idle;
}

}  // namespace content::editor_link
