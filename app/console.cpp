/*
 * Turns one line of text into a command call and the outcome into one line of JSON. Execute splits
 * the line into words, finds the first in a map of handlers, and puts the fields the handler
 * filled in behind "ok", or drops them and answers with the error alone. The constructor fills the
 * map with the built-in handlers, and a later registration under the same name takes over.
 * Commands that need game time call the frame driver, so the frames run inside the command and its
 * answer tells the state after them.
 */
#include "app/console.h"

#include <charconv>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text3d.h"
#include "engine/ui/ui_rect.h"

namespace app {
namespace {

using Json = Console::Json;

// An indent of -1 writes compact JSON, and line breaks inside strings come out escaped, so an
// answer stays on one line whatever text it carries.
std::string Dump(const Json& j) {
    // Replace invalid UTF-8 instead of throwing: keys and texts can hold any bytes.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Vec(const engine::Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}
Json Rgba(const engine::Color& c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

// Takes the whole string or nothing: "12x", "+5", " 5" and a number too big for long long all give
// nullopt. Callers apply their own range afterwards, on the wide type, before they narrow the
// value.
std::optional<long long> ParseInteger(std::string_view s) {
    long long v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || s.empty())
        return std::nullopt;
    return v;
}

std::optional<double> ParseNumber(std::string_view s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // from_chars accepts "inf" and "nan" as numbers, so the finite check is what keeps them away
    // from the range tests and the frame arithmetic of the callers.
    if (ec != std::errc() || p != end || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Shortens a name for an error message (a 1 MB junk word stays a short line).
std::string Quote(std::string_view s) {
    // The limit counts bytes, so the cut can fall inside a multi-byte character. Dump replaces the
    // broken piece, which keeps the message valid JSON.
    constexpr std::size_t kMax = 80;
    std::string out(s.substr(0, kMax));
    if (s.size() > kMax)
        out += "…";
    return out;
}

}  // namespace

// The text is moved into the handler, which therefore owns it for as long as the command stays
// registered. The handler returns it as an error, so Execute gives the "ok": false form.
Console::Handler NotAvailable(std::string what) {
    return [what = std::move(what)](const Console::Args&, Json&) -> std::optional<std::string> {
        return "not available: " + what;
    };
}

Console::Console(engine::Engine& engine, FrameDriver advanceFrame)
    : engine_(engine), advanceFrame_(std::move(advanceFrame)) {
    RegisterBuiltins();
}

void Console::AddCommand(std::string name, Handler handler) {
    // Assigning through operator[] overwrites an existing entry, where insert or emplace would
    // keep the old one. Real handlers depend on this to replace the placeholders of
    // RegisterBuiltins.
    commands_[std::move(name)] = std::move(handler);
}

std::string Console::LineTooLongAnswer() {
    return Dump(Json{{"ok", false}, {"error", "line too long"}});
}

std::optional<std::string> Console::Execute(std::string_view line) {
    // The newline has to go first: a line ending in "\r\n" has its '\r' in last place only after
    // that.
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    // This comes before the length check, so an overlong comment or blank line still gets no
    // answer.
    if (first == std::string_view::npos || line[first] == '#')
        return std::nullopt;

    // Handlers fill this object and not the final answer, so fields set before a handler fails or
    // throws are not sent.
    Json answer = Json::object();
    auto fail = [&](std::string_view error) {
        Json out{{"ok", false}, {"error", std::string(error)}};
        return Dump(out);
    };
    if (line.size() > kMaxLineBytes)
        return LineTooLongAnswer();

    // Words are separated by spaces or tabs; remember where each starts so that free-text
    // arguments can be taken verbatim.
    std::vector<std::string_view> words;
    // ends[i] is the offset just past word i, counting the command name as word 0. restAfter uses
    // these offsets to reach back into the untouched line.
    std::vector<std::size_t> ends;
    for (std::size_t i = first; i < line.size();) {
        std::size_t end = line.find_first_of(" \t", i);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(i, end - i));
        ends.push_back(end);
        i = line.find_first_not_of(" \t", end);
        if (i == std::string_view::npos)
            break;
    }
    const std::string_view name = words.front();
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = commands_.find(name);
    if (it == commands_.end())
        return fail("unknown command: " + Quote(name));

    Args args;
    // The words and both rest texts are views into the caller's line. They hold only during the
    // call, so a handler that keeps one must copy it.
    args.words.assign(words.begin() + 1, words.end());
    auto restAfter = [&](std::size_t wordIndex) -> std::string_view {
        if (wordIndex >= ends.size())
            return {};
        std::size_t from = ends[wordIndex];
        // Skips exactly one separator and keeps the others as text. In "type Name  hi", word 1
        // ends at offset 9, so the rest starts at 10 and is " hi" with one leading space. The size
        // test covers a word that ends the line, where from + 1 would lie past the end and substr
        // would throw.
        return from < line.size() ? line.substr(from + 1) : std::string_view{};
    };
    args.rest = restAfter(1);
    args.restAfter2 = restAfter(2);

    std::optional<std::string> error;
    // An exception derived from std::exception becomes an ordinary error answer and a log entry,
    // so one failing handler does not end the session.
    try {
        error = it->second(args, answer);
    } catch (const std::exception& ex) {
        error = std::string("internal error: ") + ex.what();
        engine::Log::Error("console: " + *error);
    }
    if (error)
        return fail(*error);
    // "ok" is inserted first, and ordered_json keeps insertion order, so it leads the line and the
    // handler's fields follow in the order they were set.
    Json out{{"ok", true}};
    for (auto& [k, v] : answer.items())
        out[k] = std::move(v);
    return Dump(out);
}

std::vector<engine::GameObject*> Console::Matches(std::string_view name) const {
    std::vector<engine::GameObject*> matches;
    if (name.empty())
        return matches;
    // Only the part before the first slash is searched for in the world. For "A/B/C" each object
    // named A is a candidate and "B/C" is sought below it, so one A adds at most one match.
    // Without a slash, substr(0, npos) is the whole name.
    const std::size_t slash = name.find('/');
    for (engine::GameObject* root : engine_.world().FindAll(name.substr(0, slash), true)) {
        if (slash == std::string_view::npos) {
            matches.push_back(root);
        } else if (engine::Transform* t = root->transform().Find(name.substr(slash + 1))) {
            matches.push_back(&t->gameObject());
        }
    }
    return matches;
}

// "Restart#2" picks the third match, and a bare name picks the first, index 0. The last '#'
// separates the index, so a name whose text after it is not a whole number from 0 up finds
// nothing. An index past the last match also gives null.
engine::GameObject* Console::Resolve(std::string_view name) const {
    std::size_t pick = 0;
    if (std::size_t hash = name.rfind('#'); hash != std::string_view::npos) {
        auto k = ParseInteger(name.substr(hash + 1));
        if (!k || *k < 0)
            return nullptr;
        pick = std::size_t(*k);
        name = name.substr(0, hash);
    }
    const std::vector<engine::GameObject*> matches = Matches(name);
    return pick < matches.size() ? matches[pick] : nullptr;
}

// An explicit "#k" skips the choice by visibility and goes straight to Resolve. A sole match is
// returned even when hidden, so callers must still test activeInHierarchy before acting on the
// result.
engine::GameObject* Console::ResolveShown(std::string_view name, std::string& error) const {
    if (name.find('#') != std::string_view::npos) {
        engine::GameObject* o = Resolve(name);
        if (!o)
            error = "no object named " + Quote(name);
        return o;
    }
    const std::vector<engine::GameObject*> matches = Matches(name);
    if (matches.empty()) {
        error = "no object named " + Quote(name);
        return nullptr;
    }
    if (matches.size() == 1)
        return matches.front();  // the only one: shown or not, the action says which
    // Holds positions in `matches`, not pointers, because the messages below print them as "#i"
    // and Resolve counts over the same list. With three objects named Restart, of which 0 and 2
    // are active, the error reads "several shown: Restart#0, Restart#2", and either name can be
    // used in the next command.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (matches[i]->activeInHierarchy())
            shown.push_back(i);
    if (shown.size() == 1)
        return matches[shown.front()];
    // None or several shown: name the candidates (the shown ones when several are).
    std::string list;
    auto add = [&](std::size_t i) {
        if (!list.empty())
            list += ", ";
        list += Quote(name) + "#" + std::to_string(i);
    };
    if (shown.empty()) {
        for (std::size_t i = 0; i < matches.size(); ++i)
            add(i);
        error = "not active: " + Quote(name) + " (none of " + list + " is shown)";
    } else {
        for (std::size_t i : shown)
            add(i);
        error = "several shown: " + list;
    }
    return nullptr;
}

// Looks at quit_ before each frame, so a long run stops early once quitting is asked for. It
// always returns nullopt, which lets a handler return the call directly as its success.
std::optional<std::string> Console::Advance(long long frames, Json& answer) {
    for (long long i = 0; i < frames && !quit_; ++i)
        advanceFrame_();
    answer["time"] = engine_.time().unscaledTime();
    answer["frame"] = engine_.time().frameCount();
    return std::nullopt;
}

// Runs in the constructor, ahead of outside registrations. Run later, the placeholder loop would
// overwrite real commands such as `autopilot` with "not available".
void Console::RegisterBuiltins() {
    RegisterFrameCommands();
    RegisterObjectCommands();
    RegisterStoreCommand();
    RegisterDeviceCommands();
    // Served by modules that come later; until then they say so.
    for (const char* cmd :
         {"key", "drive", "pointer", "vehicle", "audio", "ads", "ad", "autopilot", "screenshot"})
        AddCommand(cmd, NotAvailable(std::string(cmd)));
}

// Time and scenes: running frames, the active scene, loading one.
void Console::RegisterFrameCommands() {
    AddCommand("wait", [this](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.size() != 1)
            return "usage: wait SECONDS";
        auto s = ParseNumber(a.words[0]);
        if (!s || *s < 0 || *s > kMaxWaitSeconds)
            return "wait takes seconds from 0 to 36000";
        const double frameSeconds = double(engine::Engine::kHeadlessFrameNanos) / 1e9;
        // Rounds up to whole frames, so the wait is not shorter than asked: at 1/60 s a frame,
        // 0.01 s is 0.6 frames and runs 1. Subtracting 1e-9 keeps a quotient that rounding left a
        // hair above a whole number from costing an extra frame, and 0 s still gives 0 frames.
        return Advance(std::llround(std::ceil(*s / frameSeconds - 1e-9)), out);
    });
    AddCommand("frames", [this](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.size() != 1)
            return "usage: frames N";
        auto n = ParseInteger(a.words[0]);
        if (!n || *n < 0 || *n > kMaxFrames)
            return "frames takes a count from 0 to 2160000";
        return Advance(*n, out);
    });
    AddCommand("scene", [this](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: scene";
        const engine::Scene& s = engine_.scenes().active();
        out["name"] = s.name();
        out["buildIndex"] = s.buildIndex();
        out["timeScale"] = engine_.time().timeScale();
        out["loading"] = engine_.scenes().loading();
        return std::nullopt;
    });
    AddCommand("load", [this](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.size() != 1)
            return "usage: load NAME|INDEX";
        auto& scenes = engine_.scenes();
        int index = -1;
        // A word that parses as a number is taken as an index and is not tried as a name. Outside
        // the scene count it leaves index at -1, which ends in the "no such scene" answer.
        if (auto n = ParseInteger(a.words[0])) {
            if (*n >= 0 && *n < scenes.sceneCount())
                index = int(*n);
        } else {
            index = scenes.BuildIndexOf(a.words[0]);
        }
        if (index < 0)
            return "no such scene: " + Quote(a.words[0]);
        auto op = scenes.LoadAsync(index);
        // Run frames until the switch and one more, so the next command sees the new
        // scene after its start-up.
        for (int i = 0; i < 600 && op && !op->isDone() && !quit_; ++i)
            advanceFrame_();
        if (op && op->isDone() && !quit_)
            advanceFrame_();
        out["name"] = scenes.active().name();
        out["buildIndex"] = scenes.active().buildIndex();
        return std::nullopt;
    });
}

// What an object shows, and using it as the player does: clicks and typing.
void Console::RegisterObjectCommands() {
    AddCommand("inspect", [this](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.size() != 1)
            return "usage: inspect NAME";
        // Resolve and not ResolveShown: hidden objects can be inspected, and a shared bare name
        // means the first match.
        engine::GameObject* o = Resolve(a.words[0]);
        if (!o)
            return "no object named " + Quote(a.words[0]);
        const engine::Transform& t = o->transform();
        out["active"] = o->activeSelf();
        out["activeInHierarchy"] = o->activeInHierarchy();
        out["tag"] = o->tag();
        out["layer"] = o->layer();
        out["localPosition"] = Vec(t.localPosition());
        out["localEulerAngles"] = Vec(t.localEulerAngles());
        out["localScale"] = Vec(t.localScale());
        out["worldPosition"] = Vec(t.position());
        // The component blocks write to shared keys, so the later one wins: on an object with both
        // a Text and an Image, "color" is the image's.
        if (auto* text = o->GetComponent<engine::Text>()) {
            out["text"] = text->text;
            out["color"] = Rgba(text->color);
            out["fontSize"] = text->fontSize;
        }
        if (auto* text = o->GetComponent<engine::Text3D>()) {
            out["text"] = text->text;
            out["color"] = Rgba(text->color);
        }
        if (auto* field = o->GetComponent<engine::InputField>())
            out["text"] = field->text();
        if (auto* image = o->GetComponent<engine::Image>()) {
            out["color"] = Rgba(image->color);
            out["sprite"] = image->sprite;
        }
        if (auto* rect = o->GetComponent<engine::UiRect>()) {
            // Where it is drawn, design px [x, y, w, h].
            const engine::PixelRect r = rect->ScreenRect();
            out["rect"] = {r.min.x, r.min.y, r.width(), r.height()};
        }
        if (auto* button = o->GetComponent<engine::Button>()) {
            out["interactable"] = button->interactable();
            out["enabled"] = button->enabled();
        }
        // Inspectors run last, so they can add fields or override those set above.
        for (auto& inspector : inspectors_)
            inspector(*o, out);
        return std::nullopt;
    });
    AddCommand("click", [this](const Args& a, Json&) -> std::optional<std::string> {
        if (a.words.size() != 1)
            return "usage: click NAME";
        std::string missing;
        engine::GameObject* o = ResolveShown(a.words[0], missing);
        if (!o)
            return missing;
        auto* button = o->GetComponent<engine::Button>();
        if (!button)
            return "no button on " + Quote(a.words[0]);
        // Still needed after ResolveShown, which returns a single or "#k" match without regard to
        // visibility.
        if (!o->activeInHierarchy())
            return "not active: " + Quote(a.words[0]);
        if (!button->enabled() || !button->interactable()) {
            return (button->enabled() ? "not interactable: " : "not enabled: ") + Quote(a.words[0]);
        }
        // Asked after the checks on the object, so a wrong name or a disabled button is reported
        // as such even while something covers the screen.
        if (clickBlocker_)
            if (auto blocked = clickBlocker_())
                return *blocked;
        if (!button->Click())
            return "the button did not take the click";
        return std::nullopt;
    });
    AddCommand("type", [this](const Args& a, Json& out) -> std::optional<std::string> {
        if (a.words.empty())
            return "usage: type NAME TEXT";
        std::string missing;
        engine::GameObject* o = ResolveShown(a.words[0], missing);
        if (!o)
            return missing;
        auto* field = o->GetComponent<engine::InputField>();
        if (!field)
            return "no input field on " + Quote(a.words[0]);
        if (!o->activeInHierarchy() || !field->enabled())
            return "not active: " + Quote(a.words[0]);
        if (clickBlocker_)
            if (auto blocked = clickBlocker_())
                return *blocked;
        // Emptied first, so the text replaces the old content instead of adding to it; `type NAME`
        // alone leaves the field empty. The answer is read back from the field and so shows what
        // it holds after the edit ended.
        field->SetText("");
        field->Type(a.rest);
        field->EndEdit();
        out["text"] = field->text();
        return std::nullopt;
    });
}

// The progress store, read and written by key.
void Console::RegisterStoreCommand() {
    AddCommand("store", [this](const Args& a, Json& out) -> std::optional<std::string> {
        auto* prefs = engine_.Find<engine::Prefs>();
        if (!prefs)
            return "not available: progress store";
        const std::string_view sub = a.words.empty() ? std::string_view{} : a.words[0];
        auto entryJson = [](const engine::PrefsEntry& e) -> Json {
            if (e.kind == engine::PrefsKind::Int)
                return e.intValue;
            return e.stringValue;
        };
        // Each form checks its word count along with its name, so a known subcommand with too few
        // or too many words falls through to the usage line.
        if (sub == "get" && a.words.size() == 2) {
            // The game's own lookup: what this answers is what the game reads.
            const std::optional<engine::PrefsEntry> entry = prefs->Find(a.words[1]);
            // A missing key answers null, which tells it apart from a stored 0 or an empty text.
            out["value"] = entry ? entryJson(*entry) : Json(nullptr);
            return std::nullopt;
        }
        if (sub == "set" && a.words.size() == 3) {
            auto v = ParseInteger(a.words[2]);
            // The value is still a long long here: 2147483648 is refused, where casting first
            // would have changed it.
            if (!v || *v < INT32_MIN || *v > INT32_MAX)
                return "store set takes a 32-bit integer";
            prefs->SetInt(a.words[1], int32_t(*v));
            return std::nullopt;
        }
        if (sub == "sets" && a.words.size() >= 2) {
            // Word 2 of the line is the key, so restAfter2 is everything behind it, inner spaces
            // included: "store sets k a  b" stores "a  b". With no text after the key, the stored
            // string is empty.
            prefs->SetString(a.words[1], a.restAfter2);
            return std::nullopt;
        }
        if (sub == "dump" && a.words.size() == 1) {
            // The keys come sorted and unique: append them in one pass (a lookup per key
            // made a dump of many keys quadratic).
            Json all = Json::object();
            // The object type of ordered_json is a vector of pairs, so emplace_back appends
            // without looking for an equal key. This relies on Dump giving each key once, as a
            // repeat would appear twice in the answer.
            auto& members = all.get_ref<Json::object_t&>();
            const std::vector<engine::PrefsEntry> entries = prefs->Dump();
            members.reserve(entries.size());
            for (const auto& e : entries)
                members.emplace_back(e.key, entryJson(e));
            out["store"] = std::move(all);
            return std::nullopt;
        }
        return "usage: store get KEY | store set KEY INT | store sets KEY TEXT | store dump";
    });
}

// The device services, the log and quitting.
void Console::RegisterDeviceCommands() {
    AddCommand("device", [this](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: device";
        auto* device = engine_.Find<engine::Device>();
        if (!device)
            return "not available: device services";
        out["vibrations"] = device->vibrations();
        out["openedUrls"] = device->openedUrls();
        out["quitRequested"] = device->quitRequested();
        out["networkReachable"] = device->IsNetworkReachable();
        return std::nullopt;
    });
    AddCommand("network", [this](const Args& a, Json&) -> std::optional<std::string> {
        if (a.words.size() != 1 || (a.words[0] != "on" && a.words[0] != "off"))
            return "usage: network on|off";
        auto* device = engine_.Find<engine::Device>();
        if (!device)
            return "not available: device services";
        // The words were checked above, so anything other than "on" is "off" here.
        device->SetNetworkReachable(a.words[0] == "on");
        return std::nullopt;
    });
    AddCommand("log", [](const Args& a, Json& out) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: log";
        out["lines"] = engine::Log::TakeLines();
        return std::nullopt;
    });
    AddCommand("quit", [this](const Args& a, Json&) -> std::optional<std::string> {
        if (!a.words.empty())
            return "usage: quit";
        // The store is flushed before the flag is set, so progress is handed over before the owner
        // of the loop can see quitRequested(). The command only sets the flag; it does not end the
        // program itself.
        if (auto* prefs = engine_.Find<engine::Prefs>())
            prefs->Flush();
        quit_ = true;
        return std::nullopt;
    });
}

}  // namespace app
