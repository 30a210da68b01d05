/*
 * Turns words typed at the console into edits of the one draft the level editor holds, and moves
 * level files in and out of the game without a window. A command checks its words first, then
 * hands back the editor's refusal text or fills the JSON answer through small shared helpers. A
 * level is proved in two ways: the console runs frames until the editor's check ends, while the
 * import drives a check object of its own in a plain loop. The console's export and the command
 * line's export meet in one function, which rebuilds a draft from the stored data and writes it to
 * a new file.
 */
#include "app/editor_commands.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "content/data/json_reader.h"
#include "content/data/level_data.h"
#include "content/editor/level_editor.h"
#include "content/editor/player_levels.h"
#include "engine/core/engine.h"

namespace app {
namespace {

using Json = Console::Json;
using Args = Console::Args;
using content::DraftPose;
using content::LevelDraft;
using content::LevelEditor;

// Frames `editor check` may run before it gives up waiting (an hour of frames).
constexpr long long kMaxCheckFrames = 216'000;

// The whole word has to be a number: "1.5" passes, while "1.5m" leaves the parser standing on the
// "m" and is refused. An empty word fails in from_chars itself. The parser also reads "inf" and
// "nan", so the finite test is what keeps them out of a draft.
std::optional<float> Number(std::string_view s) {
    float v = 0.0f;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Whole numbers only: "2.0" stops at the dot and is refused. "-1" does parse, so the range is not
// checked here and the number goes on to the draft as typed.
std::optional<int> Index(std::string_view s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Words from `first` on as numbers; nothing when one is not a number.
std::optional<std::vector<float>> Numbers(const Args& a, std::size_t first) {
    // When `first` lies past the last word the loop does not run and the answer is an empty list,
    // not nothing. Callers therefore test the word count as well before they index the result.
    std::vector<float> out;
    for (std::size_t i = first; i < a.words.size(); ++i) {
        auto v = Number(a.words[i]);
        if (!v)
            return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

Json Pose(const DraftPose& p) {
    return Json{{"x", p.x}, {"z", p.z}, {"yaw", p.yaw}};
}

Json DraftAnswer(const LevelEditor& editor) {
    const LevelDraft& d = editor.draft();
    Json out;
    out["title"] = d.title();
    out["setting"] = content::SettingName(d.setting());
    // The lot's corners have two components, so `.y` is the ground's Z here. `editor lot -5 -8 5
    // 8` reaches the draft as {-5, -8} and {5, 8} in the same way.
    out["lot"] = {{"min", {d.lotMin().x, d.lotMin().y}}, {"max", {d.lotMax().x, d.lotMax().y}}};
    out["spawn"] = Pose(d.spawn());
    out["bay"] = Pose(d.bay());
    out["baySize"] = {d.baySize().x, d.baySize().y};
    Json list = Json::array();
    // The position in the draft's list is sent along as `index`, so a reader of the answer need
    // not count the entries.
    for (std::size_t i = 0; i < d.obstacles().size(); ++i) {
        const content::DraftObstacle& o = d.obstacles()[i];
        Json j = Pose(o.pose);
        j["index"] = i;
        j["kind"] = o.kind->name;
        j["size"] = {o.size.x, o.size.y, o.size.z};
        list.push_back(std::move(j));
    }
    out["obstacles"] = std::move(list);
    out["revision"] = d.revision();
    out["checked"] = editor.checkPassed();
    return out;
}

void CheckAnswer(const content::DraftCheckResult& r, Json& out) {
    out["passed"] = r.passed;
    out["reason"] = r.reason;
    // A negative index means that no vehicle is named, and likewise for the obstacle below. The
    // key is still written, as null, so a reader can tell "none" from index 0.
    out["vehicle"] =
        r.vehicle >= 0 ? Json{{"index", r.vehicle}, {"name", r.vehicleName}} : Json(nullptr);
    out["obstacle"] =
        r.obstacle >= 0 ? Json{{"index", r.obstacle}, {"kind", r.obstacleKind}} : Json(nullptr);
    Json runs = Json::array();
    // Seconds are rounded to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35. The step
    // through double matters, because a rounded float widened afterwards would show stray digits
    // in the JSON.
    for (const content::DraftVehicleRun& run : r.runs)
        runs.push_back({{"vehicle", run.vehicle},
                        {"name", run.name},
                        {"won", run.won},
                        {"seconds", std::round(double(run.seconds) * 100.0) / 100.0}});
    out["runs"] = std::move(runs);
    // The par is left out of a failed check's answer, so its presence also says that the level was
    // won.
    if (r.passed)
        out["par"] = r.par;
}

// The answer of an edit: the reason when refused, else the draft's obstacle count.
std::optional<std::string> Edited(const LevelEditor& editor, std::optional<std::string> error,
                                  Json& out) {
    // A refused edit leaves `out` as it was.
    if (error)
        return error;
    // Callers make the edit inside the argument list, so it has already happened when this body
    // runs. The count and the revision are those after the edit.
    out["obstacles"] = editor.draft().obstacles().size();
    out["revision"] = editor.draft().revision();
    return std::nullopt;
}

// Runs in one of two styles. With no further word it starts the check and stays here, running
// frames, until there is a result. With `start` it returns at once, and the caller follows up with
// `status` or `cancel` while frames go on elsewhere.
std::optional<std::string> Check(LevelEditor& editor, const Args& a,
                                 const Console::FrameDriver& advanceFrame, Json& out) {
    const std::string_view sub = a.words.size() >= 2 ? a.words[1] : std::string_view();
    if (a.words.size() > 2 ||
        (!sub.empty() && sub != "start" && sub != "status" && sub != "cancel"))
        return "usage: editor check [start|status|cancel]";
    if (sub == "cancel") {
        editor.CancelCheck();
        out["checking"] = false;
        return std::nullopt;
    }
    if (sub == "status") {
        out["checking"] = editor.checking();
        out["progress"] = editor.checkProgress();
        out["checked"] = editor.checkPassed();
        // Indexing `out` creates the key, so "last" appears in the answer only once a check has
        // left a result.
        if (const content::DraftCheckResult* r = editor.lastCheck())
            CheckAnswer(*r, out["last"]);
        return std::nullopt;
    }
    // A refusal to start ends both styles here, before a frame is run.
    if (auto e = editor.StartCheck())
        return e;
    if (sub == "start") {
        out["checking"] = true;
        return std::nullopt;
    }
    long long frames = 0;
    // The editor is asked again after each frame, since nothing in this loop moves the check on
    // except the frames themselves. At 60 frames a second the limit of 216,000 is 3,600 seconds.
    while (editor.checking() && frames < kMaxCheckFrames) {
        advanceFrame();
        ++frames;
    }
    // Still checking at this point means the frame limit ended the loop. The check is cancelled so
    // that it does not run on after the command has reported failure.
    if (editor.checking()) {
        editor.CancelCheck();
        return std::string("the check did not end within an hour of frames");
    }
    const content::DraftCheckResult* r = editor.lastCheck();
    // A check can end without a result, for instance when it is cancelled during one of the frames
    // above.
    if (!r)
        return std::string("the check was stopped");
    CheckAnswer(*r, out);
    out["frames"] = frames;
    return std::nullopt;
}

// Creates a file and refuses a path that is taken. The link itself is looked at, not what it
// points to: a dangling link would otherwise count as absent, and opening it would create its
// target. The error code keeps a failed lookup from throwing.
std::optional<std::string> WriteNewFile(const std::filesystem::path& file, std::string_view text) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return file.string() + " already exists: export writes new files only";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Writes are buffered, so a full disk may show only when the bytes are pushed out. Without the
    // flush the test below could report success too early.
    out.flush();
    if (!out)
        return "cannot write " + file.string();
    return std::nullopt;
}

// Shared by the console and the command line. The file gets what a draft rebuilt from the stored
// level writes, not a copy of the stored bytes, so data that cannot be made into a draft is
// refused through the DataError caught below.
std::optional<std::string> Export(const content::PlayerLevels& levels, std::string_view name,
                                  const std::filesystem::path& file) {
    if (auto e = content::CheckLevelName(name))
        return e;
    const int i = levels.Find(name);
    if (i < 0)
        return "no own level is named \"" + std::string(name) + "\"";
    try {
        const LevelDraft d = LevelDraft::FromLevelData(levels.levels()[std::size_t(i)].data);
        return WriteNewFile(file, d.ToJson());
    } catch (const content::DataError& e) {
        return std::string(e.what());
    }
}

}  // namespace

std::filesystem::path LevelsFolder(const std::filesystem::path& dataDir) {
    return dataDir / "levels";
}

// The command keeps a reference to the engine, which must outlive the console, and its own copy of
// the frame driver. The editor is looked up at each call, so a game without one gets an answer
// instead of a null pointer.
void RegisterEditorCommands(Console& console, engine::Engine& e,
                            Console::FrameDriver advanceFrame) {
    console.AddCommand(
        "editor", [&e, advanceFrame](const Args& a, Json& out) -> std::optional<std::string> {
            LevelEditor* editor = LevelEditor::Of(e);
            if (!editor)
                return std::string("not available: no level editor in this game");
            if (a.words.empty())
                return std::string(
                    "usage: editor new|show|list|place|move|rotate|remove|spawn|bay|lot|title|"
                    "setting|check|save|open|export");
            const std::string_view cmd = a.words[0];
            LevelDraft& d = editor->draft();
            // Parsed once for the commands whose words are all numbers. For the others this is
            // usually nothing, which does no harm because they do not read it. `place` and `move`
            // parse again from the third word, after the kind or the index.
            const auto nums = Numbers(a, 1);
            if (cmd == "new" || cmd == "show") {
                if (a.words.size() != 1)
                    return "usage: editor " + std::string(cmd);
                if (cmd == "new")
                    editor->New();
                out["draft"] = DraftAnswer(*editor);
                return std::nullopt;
            }
            if (cmd == "list") {
                if (a.words.size() != 1)
                    return std::string("usage: editor list");
                Json list = Json::array();
                const auto& levels = editor->levels().levels();
                for (std::size_t i = 0; i < levels.size(); ++i)
                    list.push_back({{"name", levels[i].name},
                                    {"title", levels[i].data.title},
                                    {"level", content::OwnLevelIndex(int(i))}});
                out["levels"] = std::move(list);
                return std::nullopt;
            }
            if (cmd == "place") {
                // Five words are `place`, the kind and three numbers; eight add the three sizes.
                // Six or seven would be an incomplete size and are refused.
                if ((a.words.size() != 5 && a.words.size() != 8) || !Numbers(a, 2))
                    return std::string(
                        "usage: editor place KIND X Z YAW [W H L] (metres, degrees)");
                // Holds three or six numbers after the test above. With three, `size` stays empty
                // and Place is told that none was given.
                const auto v = *Numbers(a, 2);
                std::optional<engine::Vec3> size;
                if (v.size() == 6)
                    size = engine::Vec3(v[3], v[4], v[5]);
                int index = -1;
                if (auto err = d.Place(a.words[1], {v[0], v[1], v[2]}, size, &index))
                    return err;
                out["index"] = index;
                return Edited(*editor, std::nullopt, out);
            }
            if (cmd == "spawn" || cmd == "bay") {
                // Four words that parsed give exactly three numbers, which makes the three
                // indexings below valid.
                if (a.words.size() != 4 || !nums)
                    return "usage: editor " + std::string(cmd) + " X Z YAW (metres, degrees)";
                const DraftPose p{(*nums)[0], (*nums)[1], (*nums)[2]};
                return Edited(*editor, cmd == "spawn" ? d.SetSpawn(p) : d.SetBay(p), out);
            }
            if (cmd == "lot") {
                if (a.words.size() != 5 || !nums)
                    return std::string("usage: editor lot X0 Z0 X1 Z1 (metres)");
                const auto& v = *nums;
                return Edited(*editor, d.SetLot({v[0], v[1]}, {v[2], v[3]}), out);
            }
            if (cmd == "move" || cmd == "rotate" || cmd == "remove") {
                // The count includes the command itself: `move 3 1.5 -2` has four words, index 3
                // and the numbers 1.5 and -2.
                const std::size_t want = cmd == "move" ? 4 : cmd == "rotate" ? 3 : 2;
                const auto index = a.words.size() >= 2 ? Index(a.words[1]) : std::nullopt;
                // For `remove 3` this starts past the last word and yields an empty list, so the
                // test for missing numbers does not refuse it.
                const auto v = Numbers(a, 2);
                if (a.words.size() != want || !index || !v)
                    return "usage: editor " + std::string(cmd == "move"     ? "move I X Z"
                                                          : cmd == "rotate" ? "rotate I YAW"
                                                                            : "remove I");
                if (cmd == "move")
                    return Edited(*editor, d.Move(*index, (*v)[0], (*v)[1]), out);
                if (cmd == "rotate")
                    return Edited(*editor, d.Rotate(*index, (*v)[0]), out);
                return Edited(*editor, d.Remove(*index), out);
            }
            if (cmd == "title") {
                if (a.words.size() < 2)
                    return std::string("usage: editor title TEXT");
                // The text comes from `rest`; the split words serve only to refuse a title with no
                // text.
                return Edited(*editor, d.SetTitle(a.rest), out);
            }
            if (cmd == "setting") {
                if (a.words.size() != 2)
                    return std::string("usage: editor setting city|supermarket|deck|harbour|night");
                // Tries the settings by number from 0, so the enum has to stay without gaps up to
                // its count. The names in the usage and error texts are typed by hand and need
                // extending along with it.
                for (int i = 0; i < content::kLevelSettingCount; ++i)
                    if (a.words[1] == content::SettingName(content::LevelSetting(i))) {
                        d.SetSetting(content::LevelSetting(i));
                        return Edited(*editor, std::nullopt, out);
                    }
                return std::string("unknown setting (city, supermarket, deck, harbour, night)");
            }
            if (cmd == "check")
                return Check(*editor, a, advanceFrame, out);
            if (cmd == "save") {
                if (a.words.size() != 2)
                    return std::string("usage: editor save NAME");
                bool replaced = false;
                if (auto err = editor->Save(a.words[1], &replaced))
                    return err;
                out["name"] = std::string(a.words[1]);
                out["replaced"] = replaced;
                // Looked up after the save, because a new level has no position in the list before
                // it.
                out["level"] = content::OwnLevelIndex(editor->levels().Find(a.words[1]));
                return std::nullopt;
            }
            if (cmd == "open") {
                if (a.words.size() != 2)
                    return std::string("usage: editor open NAME");
                if (auto err = content::CheckLevelName(a.words[1]))
                    return err;
                if (auto err = editor->Open(a.words[1]))
                    return err;
                out["draft"] = DraftAnswer(*editor);
                return std::nullopt;
            }
            if (cmd == "export") {
                if (a.words.size() != 3)
                    return std::string("usage: editor export NAME FILE");
                // A relative path is taken from the folder the process runs in, not from the
                // levels folder.
                const std::filesystem::path file(std::string(a.words[2]));
                if (auto err = Export(editor->levels(), a.words[1], file))
                    return err;
                out["path"] = file.string();
                return std::nullopt;
            }
            return "unknown editor command \"" + std::string(cmd) + "\"";
        });
}

namespace {

// A level's name from a file's name: its letters, digits, '-' and '_', at most 28 of
// them; "imported" when none are left.
std::string NameFromFile(const std::filesystem::path& file) {
    // Characters outside the set are dropped, not replaced, and '-' or '_' counts only after a
    // letter or digit. "--my level_2.json" becomes "mylevel_2". Once 28 characters are held, the
    // rest is ignored.
    std::string name;
    for (char ch : file.stem().string()) {
        const bool alnum =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if ((alnum || ((ch == '-' || ch == '_') && !name.empty())) && name.size() < 28)
            name += ch;
    }
    return name.empty() ? std::string("imported") : name;
}

}  // namespace

// The steps run from cheap to costly: size, validity, proof, then a free name. Nothing is written
// before the last one, so a refusal at an earlier step leaves the player's levels as they were.
int ImportLevelFile(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                    std::string& message) {
    std::string text;
    if (auto e = content::ReadSmallFile(file, content::PlayerLevels::kMaxFileBytes, text)) {
        message = "import refused: " + *e;
        return 1;
    }
    LevelDraft draft;
    try {
        draft = LevelDraft::FromJson(text, file.filename().string());
    } catch (const content::DataError& e) {
        message = std::string("import refused: ") + e.what();
        return 1;
    }
    const content::DraftCheckMaker maker = EditorCheckMaker();
    if (!maker) {
        message = "import refused: this build has no autopilot to prove the level with";
        return 2;
    }
    std::unique_ptr<content::DraftCheck> check = maker(draft);
    // No frames share the time here, so each turn gets a huge budget, 2 to the 40th. The loop ends
    // only when Advance reports that the check is done.
    while (!check->Advance(int64_t(1) << 40)) {
    }
    // A reference into the check object, which has to stay alive until the par is read further
    // down.
    const content::DraftCheckResult& r = check->result();
    if (!r.passed) {
        message = "import refused: the level cannot be won: " + r.reason;
        return 2;
    }
    content::PlayerLevels levels(LevelsFolder(dataDir));
    std::string name = NameFromFile(file);
    // With "yard" taken it tries "yard-2", "yard-3" and so on to "yard-999". The longest result is
    // 28 + 4 = 32 characters. If the last one is taken too, the test below refuses the import.
    for (int k = 2; levels.Find(name) >= 0 && k < 1000; ++k)
        name = NameFromFile(file) + "-" + std::to_string(k);
    if (levels.Find(name) >= 0) {
        message = "import refused: too many levels named like " + NameFromFile(file);
        return 3;
    }
    // Set before the draft is turned into JSON, so that the stored file carries the par the proof
    // gave. A par of zero or less is not written into the draft.
    if (r.par > 0)
        draft.SetPar(r.par);
    if (auto e = levels.Store(name, draft.ToJson())) {
        message = "import refused: " + *e;
        return 3;
    }
    message = "imported as \"" + name + "\" (every vehicle parked)";
    return 0;
}

// Unlike the import, each refusal here gives the same exit code, 1, and only the message tells
// them apart.
int ExportLevelFile(const std::string& name, const std::filesystem::path& file,
                    const std::filesystem::path& dataDir, std::string& message) {
    const content::PlayerLevels levels(LevelsFolder(dataDir));
    if (auto e = Export(levels, name, file)) {
        message = "export refused: " + *e;
        return 1;
    }
    message = "exported \"" + name + "\" to " + file.string();
    return 0;
}

}  // namespace app
